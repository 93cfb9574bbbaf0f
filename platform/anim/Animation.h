#pragma once
// The legacy clip player of the weapon models: named clips played, stopped and cross-faded by
// name, each with its own speed and time. A clip that plays once stops (and rewinds) at its end;
// a looping one plays on. Clip events call methods by name on the object, as with the Animator.
//
// Asking for a clip that is not there logs its name once; the accessor then hands out an empty
// state rather than nothing, so game code reading `length` or setting `speed` does not crash.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace gs {

class Animation : public Behaviour {
    GS_COMPONENT(Animation, gs::Behaviour)
public:
    ~Animation() override;

    ClipPtr clip;               // the default clip
    std::vector<ClipPtr> clips; // every clip it can play (the default one is added)
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;

    bool Play();
    bool Play(const std::string& name);
    void Stop();
    void Stop(const std::string& name);
    void CrossFade(const std::string& name, float fadeLength = 0.3f);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;
    void Rewind(const std::string& name);
    void AddClip(ClipPtr clip, const std::string& name);
    int GetClipCount() const { return int(states_.size()); }

    AnimationState* operator[](const std::string& name) { return state(name); }
    AnimationState* state(const std::string& name);

    void Tick(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void syncClips();
    AnimationState* find(const std::string& name, bool log);
    void stopState(AnimationState& s);

    std::vector<std::unique_ptr<AnimationState>> states_;
    AnimationState missing_;
    PoseRig rig_;
    Pose pose_, tmp_, out_;
    std::set<std::string> logged_;
    bool registered_ = false;
    std::size_t syncedClips_ = 0;
    ClipPtr syncedDefault_;
};

} // namespace gs
