/*
 * Forwards each call to the current World and keeps no state of its own.
 */
#include "platform/core/Time.h"

#include "platform/core/World.h"

namespace gs {

// Inside a fixed step this gives the fixed length, so component code can scale by one call in
// either kind of update.
float Time::deltaTime() { return World::get().inFixedStep() ? World::get().fixedDeltaTime() : World::get().deltaTime(); }
float Time::unscaledDeltaTime() { return World::get().unscaledDeltaTime(); }
float Time::fixedDeltaTime() { return World::get().fixedDeltaTime(); }
void Time::fixedDeltaTime(float v) { World::get().fixedDeltaTime(v); }
float Time::time() { return float(World::get().time()); }
double Time::timeAsDouble() { return World::get().time(); }
float Time::unscaledTime() { return float(World::get().unscaledTime()); }
// Subtracts before narrowing to float, so rounding falls on the small difference rather than on
// two large times.
float Time::timeSinceLevelLoad() { return float(World::get().time() - World::get().sceneStartTime()); }
float Time::realtimeSinceStartup() { return float(World::get().realTime()); }
float Time::timeScale() { return World::get().timeScale(); }
void Time::timeScale(float v) { World::get().timeScale(v); }
long long Time::frameCount() { return World::get().frameCount(); }
bool Time::inFixedStep() { return World::get().inFixedStep(); }

} // namespace gs
