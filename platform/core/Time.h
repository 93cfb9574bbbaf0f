#pragma once
// Game time as components read it. Delayed calls, routine waits, tweens and delayed destruction
// count scaled time, so they stand still at time scale 0.

namespace gs {

class Time {
public:
    static float deltaTime(); // scaled
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void fixedDeltaTime(float v);
    static float time(); // scaled time since start
    static double timeAsDouble();
    static float unscaledTime();
    static float timeSinceLevelLoad();
    static float realtimeSinceStartup();
    static float timeScale();
    static void timeScale(float v);
    static long long frameCount();
    static bool inFixedStep();

private:
    friend class World;
};

} // namespace gs
