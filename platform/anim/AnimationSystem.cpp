/*
 * Runs the animation pass: a World hook calls update, which ticks the enabled Animators and then
 * the enabled Animations. The free functions are the steps from clip time to bones: fireEvents,
 * wrapTime, samplePose, blendPose where clips are mixed, and applyPose. PoseRig numbers the bones
 * that clips touch and keeps their rest values, and Pose holds values and a channel mask under the
 * same numbers. Sampled curve values are shared between bodies only while update runs; outside it
 * samplePose works them out for itself.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace gs {

// The numbers in bindings_ index bones_ and rest_, so all three must be emptied together.
void PoseRig::reset(Transform* root) {
    root_ = root;
    bones_.clear();
    rest_.clear();
    bindings_.clear();
}

int PoseRig::boneFor(const std::string& path) {
    Transform* t = path.empty() ? root_ : root_->Find(path);
    if (!t) return -1;
    // Two paths may lead to the same transform; they must share one number, or the bone would have
    // two competing poses.
    for (std::size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i] == t) return int(i);
    bones_.push_back(t);
    // Rest values are read when a bone is first bound. applyPose writes only to bones already
    // listed, so this rig has not moved it yet.
    rest_.push_back({t->localPosition(), t->localRotation(), t->localScale()});
    return int(bones_.size() - 1);
}

// Gives one bone number per curve, in curve order. A path that is not found is kept as -1, so the
// search through the hierarchy runs once per clip until the rig is reset.
const std::vector<int>& PoseRig::binding(const AnimationClip& clip) {
    auto it = bindings_.find(&clip);
    if (it != bindings_.end()) return it->second;
    std::vector<int> b;
    b.reserve(clip.curves().size());
    for (const auto& c : clip.curves()) b.push_back(boneFor(c.path));
    return bindings_.emplace(&clip, std::move(b)).first->second;
}

// A zero mask says that no clip has set the bone yet; the rest values stand in until one does.
void Pose::clear(const PoseRig& rig) {
    bones.resize(rig.size());
    mask.assign(rig.size(), 0);
    for (std::size_t i = 0; i < rig.size(); ++i) bones[i] = rig.rest(i);
}

namespace {
// A crowd of one model, alerted together, plays the same clip at the same time: within one
// animation pass each clip is sampled once per time and every body takes the same values.
struct CurveValues {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};
// Times must be exactly equal to share a sample: bodies at 0.50 and 0.51 are sampled separately.
struct SampleKey {
    const AnimationClip* clip;
    float time;
    bool operator==(const SampleKey& o) const { return clip == o.clip && time == o.time; }
};
struct SampleKeyHash {
    std::size_t operator()(const SampleKey& k) const {
        return std::hash<const void*>()(k.clip) ^ (std::hash<float>()(k.time) * 0x9e3779b97f4a7c15ull);
    }
};
struct SharedSamples {
    bool on = false; // only inside an animation pass: clips may change or go between passes
    std::unordered_map<SampleKey, std::size_t, SampleKeyHash> index;
    std::vector<std::vector<CurveValues>> values; // kept to reuse their memory every pass
    std::size_t used = 0;
};
SharedSamples& shared() {
    static SharedSamples s;
    return s;
}

// The buffer may be a reused one, so the entry of an empty channel can hold a value from another
// clip. Readers must check that the curve has keys, as samplePose does.
void sampleCurves(const AnimationClip& clip, float time, std::vector<CurveValues>& out) {
    const auto& curves = clip.curves();
    out.resize(curves.size());
    for (std::size_t c = 0; c < curves.size(); ++c) {
        const BoneCurve& curve = curves[c];
        if (!curve.position.empty()) out[c].position = AnimationClip::Sample(curve.position, time);
        if (!curve.rotation.empty()) out[c].rotation = AnimationClip::SampleRotation(curve, time);
        if (!curve.scale.empty()) out[c].scale = AnimationClip::Sample(curve.scale, time);
    }
}

const std::vector<CurveValues>* sharedCurves(const AnimationClip& clip, float time) {
    SharedSamples& s = shared();
    if (!s.on) return nullptr;
    // If 20 bodies play one clip at 0.4 s, the first samples it into the next unused slot and the
    // other 19 find that slot in the index.
    auto [it, fresh] = s.index.try_emplace(SampleKey{&clip, time}, s.used);
    if (fresh) {
        if (s.values.size() <= s.used) s.values.emplace_back();
        sampleCurves(clip, time, s.values[s.used]);
        ++s.used;
    }
    // A later call may grow values and move its elements, so the pointer is good only until then.
    return &s.values[it->second];
}

// The index is keyed by clip address, so an entry left over from one pass could match a different
// clip placed there later. Ending the pass in the destructor clears it on every way out, and
// resetting used frees the buffers for the next pass.
struct SharingPass {
    SharingPass() { shared().on = true; }
    ~SharingPass() {
        SharedSamples& s = shared();
        s.on = false;
        s.index.clear();
        s.used = 0;
    }
};
} // namespace

void samplePose(PoseRig& rig, const AnimationClip& clip, float time, Pose& out) {
    const auto& binding = rig.binding(clip); // may add bones: size the pose after it
    // A pose cleared for 3 bones must grow if this clip has just bound 2 more: the new ones start
    // at rest with an empty mask.
    if (out.bones.size() != rig.size()) {
        std::size_t old = out.bones.size();
        out.bones.resize(rig.size());
        out.mask.resize(rig.size(), 0);
        for (std::size_t i = old; i < rig.size(); ++i) out.bones[i] = rig.rest(i);
    }
    std::vector<CurveValues> own;
    const std::vector<CurveValues>* values = sharedCurves(clip, time);
    if (!values) {
        sampleCurves(clip, time, own);
        values = &own;
    }
    const auto& curves = clip.curves();
    for (std::size_t c = 0; c < curves.size(); ++c) {
        int b = binding[c];
        if (b < 0) continue;
        BonePose& p = out.bones[std::size_t(b)];
        const BoneCurve& curve = curves[c];
        const CurveValues& v = (*values)[c];
        if (!curve.position.empty()) {
            p.position = v.position;
            out.mask[std::size_t(b)] |= kPosition;
        }
        if (!curve.rotation.empty()) {
            p.rotation = v.rotation;
            out.mask[std::size_t(b)] |= kRotation;
        }
        if (!curve.scale.empty()) {
            p.scale = v.scale;
            out.mask[std::size_t(b)] |= kScale;
        }
    }
}

// Where only one pose sets a channel, the other side counts as the rest value. If a puts a bone at
// x = 2, b does not move it and rest is 0, then w = 0.25 gives 1.5, so the bone eases towards
// rest.
void blendPose(const PoseRig& rig, const Pose& a, const Pose& b, float w, Pose& out) {
    std::size_t n = rig.size();
    out.bones.resize(n);
    out.mask.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const BonePose rest = rig.rest(i);
        std::uint8_t ma = i < a.mask.size() ? a.mask[i] : 0;
        std::uint8_t mb = i < b.mask.size() ? b.mask[i] : 0;
        const BonePose& pa = (ma && i < a.bones.size()) ? a.bones[i] : rest;
        const BonePose& pb = (mb && i < b.bones.size()) ? b.bones[i] : rest;
        BonePose& o = out.bones[i];
        glm::vec3 ap = (ma & kPosition) ? pa.position : rest.position, bp = (mb & kPosition) ? pb.position : rest.position;
        glm::quat aq = (ma & kRotation) ? pa.rotation : rest.rotation, bq = (mb & kRotation) ? pb.rotation : rest.rotation;
        glm::vec3 as = (ma & kScale) ? pa.scale : rest.scale, bs = (mb & kScale) ? pb.scale : rest.scale;
        o.position = ap + (bp - ap) * w;
        o.rotation = glm::normalize(glm::slerp(aq, glm::dot(aq, bq) < 0 ? -bq : bq, w));
        o.scale = as + (bs - as) * w;
        // A bone set by either pose has to be written, so the masks are joined.
        out.mask[i] = ma | mb;
    }
}

void applyPose(PoseRig& rig, const Pose& pose) {
    for (std::size_t i = 0; i < rig.size() && i < pose.mask.size(); ++i) {
        std::uint8_t m = pose.mask[i];
        // No clip set this bone, so whatever else positions it keeps control.
        if (!m) continue;
        Transform* t = rig.bone(i);
        const BonePose& p = pose.bones[i];
        // Unchanged values are not written: a held pose costs no transform updates.
        bool movePos = (m & kPosition) && t->localPosition() != p.position;
        bool turn = (m & kRotation) && t->localRotation() != p.rotation;
        if (movePos && turn)
            t->SetLocalPositionAndRotation(p.position, p.rotation);
        else if (movePos)
            t->localPosition(p.position);
        else if (turn)
            t->localRotation(p.rotation);
        if ((m & kScale) && t->localScale() != p.scale) t->localScale(p.scale);
    }
}

float wrapTime(float t, float length, WrapMode mode) {
    // A clip without length has only one moment, and fmod by zero would give NaN.
    if (length <= 0.0f) return 0.0f;
    switch (mode) {
        case WrapMode::Loop: {
            // fmod keeps the sign of t, so time run backwards needs a shift: -0.5 in a clip of 2 s
            // becomes 1.5.
            float r = std::fmod(t, length);
            return r < 0 ? r + length : r;
        }
        case WrapMode::PingPong: {
            // A full cycle is there and back. For a length of 2, time 3 is one second into the way
            // back and gives 4 - 3 = 1.
            float r = std::fmod(t, 2.0f * length);
            if (r < 0) r += 2.0f * length;
            return r > length ? 2.0f * length - r : r;
        }
        default: return std::clamp(t, 0.0f, length);
    }
}

bool fireEvents(GameObject* target, const AnimationClip& clip, float from, float to, bool loops) {
    const auto& events = clip.events();
    // Time that stands still or runs backwards fires nothing.
    if (events.empty() || to <= from) return true;
    Ref<GameObject> alive(target);
    float len = clip.length();
    // The called method may destroy the target, so it is checked before and after each call. False
    // tells the caller to stop at once, since the player may be gone too.
    auto call = [&](const AnimationEvent& e) {
        if (!alive) return false;
        alive->SendMessage(e.functionName, e.parameter, true);
        return bool(alive);
    };
    if (!loops || len <= 0.0f) {
        // The range leaves out from and includes to. The next tick starts where this one ended, so
        // an event exactly on the border fires once.
        for (const auto& e : events)
            if (e.time > from && e.time <= to && !call(e)) return false;
        return true;
    }
    // Each cycle passed fires its events once; a long hitch is capped at a few cycles.
    long long first = (long long)std::floor(from / len);
    long long last = (long long)std::floor(to / len);
    // A jump from 0.5 to 10.5 in a clip of 1 s has last = 10, so first is raised from 0 to 7 and
    // the earlier cycles are dropped.
    first = std::max(first, last - 3);
    for (long long k = first; k <= last; ++k) {
        float base = float(k) * len;
        for (const auto& e : events) {
            // Event times are moved into the cycle being checked: going from 0.9 to 1.1 in a clip
            // of 1 s, an event at 0.05 is due at 1.05 and fires in cycle 1.
            float at = base + e.time;
            if (at > from && at <= to && !call(e)) return false;
        }
    }
    return true;
}

int AnimationRate::every(const MainView& view, const glm::vec3& body) {
    // What is in view can be aimed at, so it is posed every frame at any distance.
    return view.sees(body, kFullRateDistance) ? 1 : kOutOfViewEvery;
}

namespace {
struct Registry {
    std::vector<Animator*> animators;
    std::vector<Animation*> animations;
    bool hooked = false;
};
Registry& registry() {
    static Registry r;
    // The first use of the registry installs the frame hook, and the flag keeps later uses from
    // adding a second one.
    if (!r.hooked) {
        r.hooked = true;
        World::get().addHook(
            FramePhase::Animation, [](float dt) { AnimationSystem::update(dt); }, 0);
    }
    return r;
}
} // namespace

void AnimationSystem::add(Animator* a) {
    auto& v = registry().animators;
    if (std::find(v.begin(), v.end(), a) == v.end()) v.push_back(a);
}
void AnimationSystem::remove(Animator* a) {
    auto& v = registry().animators;
    v.erase(std::remove(v.begin(), v.end(), a), v.end());
}
void AnimationSystem::add(Animation* a) {
    auto& v = registry().animations;
    if (std::find(v.begin(), v.end(), a) == v.end()) v.push_back(a);
}
void AnimationSystem::remove(Animation* a) {
    auto& v = registry().animations;
    v.erase(std::remove(v.begin(), v.end(), a), v.end());
}

void AnimationSystem::update(float dt) {
    Registry& r = registry();
    SharingPass sharing;
    // Events may create or destroy players: walk handles to what was there at the start.
    std::vector<Ref<Animator>> animators(r.animators.begin(), r.animators.end());
    bool anyReduced = false;
    for (auto& a : animators)
        if (a && a->reduceRateWhenFar) anyReduced = true;
    MainView view;
    // The view is looked up only if at least one animator accepts a reduced rate.
    const bool viewed = anyReduced && MainView::current(view);
    for (std::size_t i = 0; i < animators.size(); ++i) {
        Animator* a = animators[i].get();
        if (!a || !a->isActiveAndEnabled()) continue;
        // Without a camera nobody can tell what is far: everything plays every frame.
        int every = viewed && a->reduceRateWhenFar ? AnimationRate::every(view, a->transform()->position()) : 1;
        a->TickEvery(dt, every, i);
    }
    // This list is taken after the animators have run, so it reflects the players their events
    // added or removed.
    std::vector<Ref<Animation>> animations(registry().animations.begin(), registry().animations.end());
    for (auto& a : animations)
        if (a && a->isActiveAndEnabled()) a->Tick(dt);
}

} // namespace gs
