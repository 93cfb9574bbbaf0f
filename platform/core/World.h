#pragma once
// The running game: every live object, the frame loop with its fixed order, delayed calls,
// routines and end-of-frame destruction. Subsystems (physics, animation, tweens, rendering,
// downloads) plug into the frame at their phase with addHook.
//
// Frame order: input -> fixed steps (FixedUpdate, physics, trigger callbacks) -> Start/Update ->
// delayed calls that are due -> routines -> animation -> LateUpdate -> tweens -> render ->
// end of frame (destruction, scene switches).

#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"

namespace gs {

struct MethodInfo;

enum class FramePhase { Input, FixedStep, AfterFixedStep, Animation, Tween, Render, EndOfFrame, Count };

class World {
public:
    static World& get();

    // Resets everything: destroys all objects (without lifecycle calls to game code that would
    // expect a running frame), clears schedules and time. Tests start each case with it.
    void reset();

    // Runs one frame of `dt` unscaled seconds. The clocks add up in double precision so that a
    // fixed frame time gives clean times (60 frames of 1/60 s are one second).
    void step(double dt);

    using Hook = std::function<void(float dt)>;
    int addHook(FramePhase phase, Hook hook, int order = 0);
    void removeHook(int id);

    // Objects
    const std::vector<GameObject*>& objects() const;
    std::vector<GameObject*> rootObjects() const;
    void Destroy(Object* obj, float delay = 0.0f);
    // Destroys now, with OnDisable and OnDestroy; for scene unloading and tests.
    void DestroyImmediate(Object* obj);
    void DontDestroyOnLoad(GameObject* obj);
    static constexpr int kPersistentScene = -1;

    // Scene handles: the current scene's handle is given to new objects.
    int currentScene() const { return currentScene_; }
    int newSceneHandle() { return ++lastScene_; }
    void setCurrentScene(int handle) { currentScene_ = handle; }
    void resetSceneClock();

    // While building a scene or template, objects get no lifecycle calls; finishBuild then runs
    // Awake and OnEnable on the built objects in order (parents before children).
    void beginBuild();
    void finishBuild(const std::vector<GameObject*>& builtInOrder);
    void abandonBuild(const std::vector<GameObject*>& built);
    bool building() const { return building_ > 0; }

    // Work to run at the end of the current frame, after destruction (scene switches).
    void atEndOfFrame(std::function<void()> fn);

    // Delayed calls
    void scheduleInvoke(Behaviour* owner, const MethodInfo* method, float delay, float every);
    void cancelInvokes(const Behaviour* owner, std::string_view method); // empty name = all
    bool isInvoking(const Behaviour* owner, std::string_view method) const;
    std::size_t pendingInvokes() const;

    // Routines
    CoroutineHandle startRoutine(Behaviour* owner, Coroutine routine);
    void stopRoutine(const CoroutineHandle& h);
    void stopRoutines(const Behaviour* owner);
    std::size_t runningRoutines() const { return routines_.size(); }

    // Time
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double realTime() const { return realTime_; }
    double sceneStartTime() const { return sceneStart_; }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float fixedDeltaTime() const { return fixedDelta_; }
    void fixedDeltaTime(float v) { fixedDelta_ = v; }
    float timeScale() const { return timeScale_; }
    void timeScale(float v) { timeScale_ = v < 0 ? 0 : v; }
    long long frameCount() const { return frame_; }
    bool inFixedStep() const { return inFixed_; }
    // Wall-clock seconds since start. Without a source (the default) it is the unscaled game
    // clock; the app installs the wall clock only for interactive runs with a free frame time.
    void setRealTimeSource(std::function<double()> src) { realTimeSource_ = std::move(src); }

    // Focus and pause reach every behaviour.
    void broadcastFocus(bool focus);
    void broadcastPause(bool paused);

    // Called by GameObject / Component; not for game code.
    void registerObject(GameObject* obj);
    void registerComponent(Component* c);
    void unregisterComponent(Component* c);
    void componentEnabledChanged(Behaviour* b);
    void awakenComponent(Component* c);
    void activate(GameObject* obj, bool active);
    void destroyComponentNow(Component* c);
    // In creation order; entries of behaviours destroyed this frame are null.
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

private:
    World();
    void runPhase(FramePhase phase, float dt);
    void runStarts();
    void runInvokes();
    void runRoutines();
    void endOfFrame();
    void destroyObjectNow(GameObject* obj);
    void resumeRoutine(const std::shared_ptr<RoutineState>& r);

    struct HookEntry {
        int id;
        int order;
        Hook fn;
    };
    std::vector<HookEntry> hooks_[int(FramePhase::Count)];
    int nextHook_ = 1;

    void closeObjectHoles() const;
    void closeBehaviourHoles();
    std::vector<GameObject*> objects_; // owned; deleted by destroyObjectNow
    mutable bool objectHoles_ = false;
    bool behaviourHoles_ = false;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> startList_;

    struct PendingDestroy {
        double at;
        Ref<Object> target;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<std::function<void()>> endOfFrame_;

    struct InvokeEntry {
        double due;
        unsigned long long seq;
        Behaviour* owner;
        Ref<Object> alive;
        const MethodInfo* method;
        float every; // < 0: once
        bool cancelled;
    };
    struct InvokeLater {
        bool operator()(const std::shared_ptr<InvokeEntry>& a, const std::shared_ptr<InvokeEntry>& b) const {
            return a->due != b->due ? a->due > b->due : a->seq > b->seq;
        }
    };
    std::priority_queue<std::shared_ptr<InvokeEntry>, std::vector<std::shared_ptr<InvokeEntry>>, InvokeLater> invokes_;
    std::vector<std::shared_ptr<InvokeEntry>> invokeIndex_; // for cancel and IsInvoking
    unsigned long long invokeSeq_ = 0;

    std::vector<std::shared_ptr<RoutineState>> routines_;

    int building_ = 0;
    int currentScene_ = 0;
    int lastScene_ = 0;

    double time_ = 0, unscaledTime_ = 0, realTime_ = 0, sceneStart_ = 0;
    double fixedAccumulator_ = 0;
    float deltaTime_ = 0, unscaledDelta_ = 0, fixedDelta_ = 0.02f, timeScale_ = 1.0f;
    long long frame_ = 0;
    bool inFixed_ = false;
    std::function<double()> realTimeSource_;

    friend class GameObject;
};

// Short forms that read like game code.
inline void Destroy(Object* obj, float delay = 0.0f) { World::get().Destroy(obj, delay); }
inline void DontDestroyOnLoad(GameObject* obj) { World::get().DontDestroyOnLoad(obj); }

} // namespace gs
