/*
 * Plays named clips on the bones below one object and mixes those that run at once. The clip
 * fields become one state per name, and the playback calls only change the enabled flag, weight,
 * time and fade of those states. Tick moves the enabled states on, fires their events, blends
 * their poses by weight and writes the result to the bones. A player is ticked only while it is in
 * AnimationSystem's list, so it joins on enable and leaves on disable or destruction.
 */
#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace gs {

GS_REGISTER_COMPONENT(Animation)

void Animation::Reflect(TypeBuilder<Animation>& t) {
    using PlayName = bool (Animation::*)(const std::string&);
    using StopAll = void (Animation::*)();
    // Play and Stop are overloaded, so the casts choose which version is callable by name.
    t.field("clip", &Animation::clip)
        .field("clips", &Animation::clips)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("wrapMode", &Animation::wrapMode)
        .method("Play", PlayName(&Animation::Play))
        .method("Stop", StopAll(&Animation::Stop))
        .method("CrossFade", &Animation::CrossFade);
}

// The system keeps raw pointers, so a player still listed must be taken out before its memory
// goes.
Animation::~Animation() {
    if (registered_) AnimationSystem::remove(this);
}

void Animation::Awake() {
    rig_.reset(transform());
    syncClips();
}

void Animation::OnEnable() {
    registered_ = true;
    AnimationSystem::add(this);
    syncClips();
    if (playAutomatically && clip) Play(clip->name());
}

void Animation::OnDisable() {
    registered_ = false;
    AnimationSystem::remove(this);
}

void Animation::OnDestroy() {
    registered_ = false;
    AnimationSystem::remove(this);
}

void Animation::syncClips() {
    // Both find and Tick come through here, so the usual case ends at once. States are only ever
    // added: one that already has the name stays, with its speed and time.
    if (clips.size() == syncedClips_ && clip == syncedDefault_) return;
    auto add = [this](const ClipPtr& c) {
        if (!c) return;
        for (auto& s : states_)
            if (s->name() == c->name()) return;
        states_.push_back(std::make_unique<AnimationState>(c->name(), c));
    };
    add(clip);
    for (const auto& c : clips) add(c);
    syncedClips_ = clips.size();
    syncedDefault_ = clip;
}

void Animation::AddClip(ClipPtr c, const std::string& name) {
    if (!c) return;
    // Assigning into the existing state keeps pointers to it valid, but resets its speed, time,
    // weight and enabled flag.
    for (auto& s : states_)
        if (s->name() == name) {
            *s = AnimationState(name, std::move(c));
            return;
        }
    states_.push_back(std::make_unique<AnimationState>(name, std::move(c)));
}

AnimationState* Animation::find(const std::string& name, bool log) {
    syncClips();
    for (auto& s : states_)
        if (s->name() == name) return s.get();
    if (log && logged_.insert(name).second)
        Log::warning("anim", "Animation on " + gameObject()->path() + ": no clip '" + name + "'");
    return nullptr;
}

AnimationState* Animation::state(const std::string& name) {
    if (AnimationState* s = find(name, true)) return s;
    // One spare state serves every miss, and the next miss overwrites it. It is not in states_, so
    // changing it plays nothing.
    missing_ = AnimationState(name, nullptr);
    return &missing_;
}

void Animation::stopState(AnimationState& s) {
    s.enabled = false;
    s.weight = 0.0f;
    s.time = 0.0f;
    s.fadeRate_ = 0.0f;
}

bool Animation::Play() { return clip ? Play(clip->name()) : false; }

bool Animation::Play(const std::string& name) {
    AnimationState* s = find(name, true);
    // An unknown name returns before the loop below, so whatever plays now goes on.
    if (!s) return false;
    for (auto& o : states_)
        if (o.get() != s) stopState(*o);
    // Playing a clip that already plays does not rewind it.
    s->enabled = true;
    s->weight = 1.0f;
    s->fadeRate_ = 0.0f;
    return true;
}

void Animation::Stop() {
    for (auto& s : states_) stopState(*s);
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = find(name, true)) stopState(*s);
}

void Animation::Rewind(const std::string& name) {
    if (AnimationState* s = find(name, true)) s->time = 0.0f;
}

void Animation::CrossFade(const std::string& name, float fadeLength) {
    AnimationState* s = find(name, true);
    if (!s) return;
    if (fadeLength <= 0.0f) {
        Play(name);
        return;
    }
    if (!s->enabled) {
        s->enabled = true;
        s->weight = 0.0f;
    }
    // Weight moves at a constant rate: a fade of 0.5 s gives 2 per second, so a tick of 0.1 s adds
    // 0.2.
    s->fadeTarget_ = 1.0f;
    s->fadeRate_ = 1.0f / fadeLength;
    for (auto& o : states_) {
        if (o.get() == s || !o->enabled) continue;
        o->fadeTarget_ = 0.0f;
        o->fadeRate_ = 1.0f / fadeLength;
    }
}

bool Animation::IsPlaying(const std::string& name) const {
    for (auto& s : states_)
        if (s->name() == name) return s->enabled;
    return false;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

void Animation::Tick(float dt) {
    syncClips();
    Ref<Animation> self(this);
    float total = 0.0f;
    bool first = true;
    // An event may call AddClip and grow states_. The index and the separately allocated states
    // survive that; iterators would not.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        if (!s.enabled) continue;
        float prev = s.time;
        s.time += dt * s.speed;
        if (s.fadeRate_ > 0.0f) {
            float step = s.fadeRate_ * dt;
            if (s.weight < s.fadeTarget_)
                s.weight = std::min(s.fadeTarget_, s.weight + step);
            else
                s.weight = std::max(s.fadeTarget_, s.weight - step);
            // min and max land exactly on the target, so testing for equality does find the end of
            // the fade.
            if (s.weight == s.fadeTarget_) {
                s.fadeRate_ = 0.0f;
                if (s.fadeTarget_ <= 0.0f) {
                    stopState(s);
                    continue;
                }
            }
        }
        if (!s.clip()) continue;
        WrapMode wrap = s.effectiveWrap(wrapMode);
        float len = s.length();
        bool loops = wrap == WrapMode::Loop || wrap == WrapMode::PingPong;
        // With the time clamped to the end, a tick from 0.9 to 1.2 on a clip of 1 s still fires an
        // event at 1.0, and a state held past its end fires nothing more.
        float to = loops ? s.time : std::min(s.time, len);
        if (!fireEvents(gameObject(), *s.clip(), loops ? prev : std::min(prev, len), to, loops) || !self) return;
        if (!s.enabled) continue; // an event stopped it
        float t = wrapTime(s.time, len, wrap);
        pose_.clear(rig_);
        samplePose(rig_, *s.clip(), t, pose_);
        float w = std::max(s.weight, 0.0f);
        if (first) {
            out_ = pose_;
            first = false;
        } else if (total + w > 0.0f) {
            // Weights count as shares of their sum: with 1 already blended in, a clip of weight
            // 0.5 gets 0.5 / 1.5, a third.
            blendPose(rig_, out_, pose_, w / (total + w), tmp_);
            std::swap(out_, tmp_);
        }
        total += w;
        // A clip played once stops at its end, rewound; its last pose stays on the bones.
        if (!loops && wrap != WrapMode::ClampForever && s.time >= len) stopState(s);
    }
    if (!first) applyPose(rig_, out_);
}

} // namespace gs
