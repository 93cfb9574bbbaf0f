#pragma once
// Platform-internal: what the Animator and the legacy Animation player share. Bones are bound
// by path once per clip; poses are sampled and blended per bone, and only the channels some
// clip animates are written back to the bones. Both players run in the frame's animation phase
// (after navigation has moved the agents, before LateUpdate), with the frame's scaled time.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/MainView.h"

namespace gs {

class Animator;
class Animation;
class GameObject;
class Transform;

struct BonePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

enum : std::uint8_t { kPosition = 1, kRotation = 2, kScale = 4 };

// The bones one player drives, with the values they had before any clip touched them.
class PoseRig {
public:
    void reset(Transform* root);
    // Bone index of each curve of the clip (-1 where the path names no bone).
    const std::vector<int>& binding(const AnimationClip& clip);
    std::size_t size() const { return bones_.size(); }
    const BonePose& rest(std::size_t i) const { return rest_[i]; }
    Transform* bone(std::size_t i) const { return bones_[i]; }

private:
    int boneFor(const std::string& path);
    Transform* root_ = nullptr;
    std::vector<Transform*> bones_;
    std::vector<BonePose> rest_;
    std::unordered_map<const AnimationClip*, std::vector<int>> bindings_;
};

struct Pose {
    std::vector<BonePose> bones;
    std::vector<std::uint8_t> mask;
    void clear(const PoseRig& rig);
};

// Writes the clip at `time` (seconds inside the clip) into `out`.
void samplePose(PoseRig& rig, const AnimationClip& clip, float time, Pose& out);
// out = a blended towards b by w (0 = a, 1 = b); channels only one side animates blend with rest.
void blendPose(const PoseRig& rig, const Pose& a, const Pose& b, float w, Pose& out);
void applyPose(PoseRig& rig, const Pose& pose);

// Time inside a clip for a playback time, by wrap mode.
float wrapTime(float t, float length, WrapMode mode);

// Calls the events of `clip` whose time lies in (from, to] of unwrapped playback time, once per
// cycle for looping clips. Returns false when the object went away during a call.
bool fireEvents(GameObject* target, const AnimationClip& clip, float from, float to, bool loops);

// How often a body that may be posed at a lower rate is posed, from where it stands against the
// viewer: every frame within `kFullRateDistance` or in view (what can be aimed at is exact), every
// `kOutOfViewEvery`th frame out of view. Decided from positions only, so seeded runs repeat.
struct AnimationRate {
    static constexpr float kFullRateDistance = 10.0f;
    static constexpr int kOutOfViewEvery = 4;
    static int every(const MainView& view, const glm::vec3& body);
};

class AnimationSystem {
public:
    static void add(Animator* a);
    static void remove(Animator* a);
    static void add(Animation* a);
    static void remove(Animation* a);
    static void update(float dt);
};

} // namespace gs
