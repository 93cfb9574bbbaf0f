#pragma once
// Plays an AnimatorController on the bones below its object: parameters select states through
// the controller's transitions, states cross-fade into each other, and clip events call methods
// by name on the object, once per cycle of the clip. `speed` scales playback (slow motion).
//
// A state or parameter that does not exist is logged once by name and otherwise ignored.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace gs {

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f; // 1 per completed pass of the clip
    float length = 0.0f;         // seconds
    float speed = 1.0f;
    bool loop = false;
    bool IsName(const std::string& n) const { return n == name; }
};

class Animator : public Behaviour {
    GS_COMPONENT(Animator, gs::Behaviour)
public:
    ~Animator() override;

    ControllerPtr runtimeAnimatorController() const { return controller_; }
    void runtimeAnimatorController(ControllerPtr c);
    float speed = 1.0f;

    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    // Moves the parameter towards `value` as a damped spring taking about `dampTime` seconds,
    // by `deltaTime` seconds of that motion.
    void SetFloat(const std::string& name, float value, float dampTime, float deltaTime);
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const;

    void Play(const std::string& state, float normalizedTime = 0.0f);
    // Cross-fades over a share of the current state's length (CrossFadeInFixedTime: seconds).
    void CrossFade(const std::string& state, float normalizedDuration);
    void CrossFadeInFixedTime(const std::string& state, float seconds);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    // Samples again from the bones' current values (after the skeleton was rebuilt).
    void Rebind();

    // Lets the animation system pose this body at a lower rate while it is out of the main
    // camera's view and not close to it (crowds of zombies behind the player); its states and
    // events still advance every frame.
    bool reduceRateWhenFar = false;

    // One frame of playback (the animation system calls it); without `pose` the states, fades and
    // events go on but the bones keep the pose they have.
    void Tick(float dt, bool pose = true);
    // One frame of a body posed every `every` frames: its states and events still advance every
    // frame, so what the game hears of it does not change; only the bones wait for the due
    // frame. `slot` spreads the due frames of a crowd over the frames.
    void TickEvery(float dt, int every, std::size_t slot);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Param {
        AnimatorParameterDef::Type type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
        float velocity = 0.0f; // damping
    };
    struct Playing {
        int state = -1;
        float normalized = 0.0f; // unwrapped
    };

    // A transition with its names resolved to indices once per controller, so a frame's check
    // compares numbers instead of strings (a crowd of zombies checks every transition every frame).
    struct Check {
        int param = -1; // -1: a name the controller does not know
        AnimatorCondition::Mode mode = AnimatorCondition::Mode::If;
        float threshold = 0.0f;
        int whole = 0; // the threshold rounded, for integer parameters
    };
    struct Route {
        int transition = -1; // into controller_->transitions
        int to = -1;         // state index; -1: no such state (logged when first tried)
        bool toSelf = false;
        bool exitTime = false;
        float exitAt = 1.0f;
        std::vector<Check> checks;
    };

    void init();
    // Every animator of one controller reads the same routes, kept once for all of them: a
    // crowd's transition checks then stay in a few cache lines.
    struct Routes {
        std::vector<Route> any;               // from any state, in the controller's order
        std::vector<std::vector<Route>> from; // per state: those leaving it, in order
    };
    static std::shared_ptr<const Routes> routesFor(const ControllerPtr& controller);
    bool conditionsHold(const Route& r) const;
    void consumeTriggers(const Route& r);
    Param* param(const std::string& name, AnimatorParameterDef::Type type, bool logMissing) const;
    void checkTransitions();
    void startFade(int state, float seconds, float offset);
    float stateLength(int state) const;
    bool stateLoops(int state) const;
    float stateSpeed(int state) const;
    void sampleState(int state, float normalized, Pose& out);
    bool fireStateEvents(int state, float from, float to);
    const AnimationClip* clipOf(int state, int child) const;
    int stateByName(const std::string& state) const;

    ControllerPtr controller_;
    bool initialised_ = false;
    mutable std::vector<Param> params_;
    mutable std::vector<std::string> names_; // parallel to params_
    Playing current_;
    Playing from_;
    bool fading_ = false;
    bool fromSnapshot_ = false;
    float fadeTime_ = 0.0f, fadeDuration_ = 0.0f;
    PoseRig rig_;
    Pose a_, b_, out_, snapshot_, other_, mixed_;     // kept to reuse their memory every frame
    mutable std::vector<std::vector<ClipPtr>> clips_; // per state: the clip or blend children
    std::shared_ptr<const Routes> routes_;
    mutable std::set<std::string> logged_;
    bool registered_ = false;
    bool rigReady_ = false;
    int framesToWait_ = 0; // frames until the next posed one; 0 at the full rate
};

} // namespace gs
