#pragma once
// One clip of a legacy Animation player: its playback time, speed, weight and wrap mode.
// `speed` and `time` may be changed by game code at any moment (a fire clip held at speed 0).

#include <string>

#include "platform/anim/AnimationClip.h"

namespace gs {

class AnimationState {
public:
    AnimationState() = default;
    AnimationState(std::string name, ClipPtr clip) : name_(std::move(name)), clip_(std::move(clip)) {}

    const std::string& name() const { return name_; }
    const ClipPtr& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length() : 0.0f; }

    float speed = 1.0f;
    float time = 0.0f; // seconds, unwrapped
    float weight = 0.0f;
    bool enabled = false; // playing
    WrapMode wrapMode = WrapMode::Default;

    float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
    void normalizedTime(float v) { time = v * length(); }
    // The wrap mode in force: the state's own, or the clip's.
    WrapMode effectiveWrap(WrapMode playerDefault) const;

private:
    friend class Animation;
    std::string name_;
    ClipPtr clip_;
    float fadeTarget_ = 0.0f; // weight it fades to
    float fadeRate_ = 0.0f;   // weight per second; 0: no fade
};

} // namespace gs
