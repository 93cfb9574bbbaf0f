/*
 * Plays one clip of a generated model by writing sampled rotations and offsets onto its child
 * transforms. The public calls all go through bind(), which does its work once, when the model's
 * asset is available, and remembers the bones' rest pose. Update() then advances the time, sends
 * the events it passed and poses the bones through Apply().
 */
#include "platform/art/ClipPose.h"

#include <functional>

#include "platform/anim/Animator.h"
#include "platform/art/ClipData.h"
#include "platform/art/GeneratedModel.h"
#include "platform/art/ModelAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Ragdoll.h"

namespace gs::art {

GS_REGISTER_COMPONENT(ClipPose)

void ClipPose::Reflect(gs::TypeBuilder<ClipPose>& t) {
    t.field("clip", &ClipPose::clip)
        .field("animCount", &ClipPose::animCount)
        .field("speed", &ClipPose::speed)
        .field("time", &ClipPose::time)
        .field("cycle", &ClipPose::cycle)
        .field("cycleSeconds", &ClipPose::cycleSeconds)
        .method("Play", &ClipPose::Play)
        .method("SetAnimCount", &ClipPose::SetAnimCount);
}

// Can be called again until an asset is found; after that it returns at once. asset_ is set before
// Play or SetAnimCount is called at the end, which stops their own bind() from recursing.
void ClipPose::bind() {
    if (asset_) return;
    auto* gm = gameObject()->GetComponent<GeneratedModel>();
    if (!gm) return;
    // Builds the model here if needed, so the two components may wake in either order.
    if (!gm->built()) gm->Build();
    asset_ = gm->asset();
    if (!asset_) return;
    // This player takes over the bones from the model's animator.
    if (auto* an = gameObject()->GetComponent<Animator>()) an->enabled(false);
    std::function<void(Transform*)> walk = [&](Transform* t) {
        for (Transform* c : t->children()) {
            const std::string& n = c->gameObject()->name();
            // Parents are visited before their children and the first transform of a name wins.
            // The rest pose is read here, before a clip has moved anything.
            if (!bones_.count(n)) {
                bones_[n] = c;
                bindPos_[n] = c->localPosition();
                bindRot_[n] = c->localRotation();
            }
            walk(c);
        }
    };
    walk(gameObject()->transform());
    if (animCount >= 0)
        SetAnimCount(animCount);
    else
        Play(clip.empty() ? asset_->defaultClip : clip);
}

void ClipPose::Start() { bind(); }

void ClipPose::Play(std::string name) {
    // Must come first: binding starts the default clip, which would otherwise replace the one
    // asked for.
    bind();
    clip = std::move(name);
    time = 0;
    current_ = nullptr;
    if (!asset_) return;
    auto it = asset_->clips.find(clip);
    // An unknown name leaves current_ null, and the bones keep their last pose.
    if (it != asset_->clips.end()) current_ = it->second.get();
}

void ClipPose::SetAnimCount(int value) {
    bind();
    // A value without a clip is still stored, while the current clip plays on.
    animCount = value;
    if (!asset_) return;
    auto it = asset_->animCount.find(value);
    if (it != asset_->animCount.end()) {
        Play(it->second);
        animCount = value;
    }
}

void ClipPose::Apply() {
    bind();
    if (!current_) return;
    for (const ClipTrack& tr : current_->tracks) {
        auto b = bones_.find(tr.bone);
        if (b == bones_.end()) continue;
        glm::quat q;
        glm::vec3 off;
        if (!current_->sample(tr, time, q, off)) continue;
        // Clip keys are relative to the rest pose, so a zero rotation and offset give back the
        // rest pose.
        b->second->localRotation(bindRot_[tr.bone] * q);
        b->second->localPosition(bindPos_[tr.bone] + off);
    }
}

void ClipPose::Update() {
    bind();
    if (!current_) return;
    // Returns before the time advances, so the clip resumes where it stopped.
    if (auto* rd = gameObject()->GetComponent<Ragdoll>(); rd && rd->ragdollEnabled()) return;
    float dt = Time::deltaTime() * speed;
    float before = time;
    time += dt;
    for (const ClipEvent& e : current_->events) {
        float len = current_->length;
        float a = current_->loop && len > 0 ? std::fmod(before, len) : before;
        float b = a + dt;
        // The range excludes a and includes b, so an event on a frame boundary fires once. The
        // second test catches the wrap: with length 1.6, a = 1.58 and dt = 0.1, an event at 0.05
        // counts as 1.65 and fires.
        bool crossed = (e.time > a && e.time <= b) || (current_->loop && len > 0 && e.time + len > a && e.time + len <= b);
        if (crossed) gameObject()->SendMessage(e.function, {}, false);
    }
    Apply();
    if (cycle && asset_ && !asset_->clips.empty()) {
        cycleTime_ += Time::deltaTime();
        // A one-shot clip is held for at least its length plus 0.8: a length of 3.5 stays 4.3
        // seconds even when cycleSeconds is 3.
        float hold = current_->loop ? cycleSeconds : std::max(cycleSeconds, current_->length + 0.8f);
        if (cycleTime_ >= hold) {
            cycleTime_ = 0;
            cycleIndex_ = (cycleIndex_ + 1) % int(asset_->clips.size());
            auto it = asset_->clips.begin();
            std::advance(it, cycleIndex_);
            Play(it->first);
        }
    }
}

} // namespace gs::art
