/*
 * Builds the keyframe clips of zombies, brutes and civilians in code and hangs them on a model
 * asset. Looping gaits and idles sample sine formulas over a phase from 0 to 1; blows, hurts,
 * jumps and falls come from a few timed poses that poses() turns into keys. Each role has one list
 * function that fixes clip names, numbers and tuning, and the lookup tables, attach() and all()
 * read those same lists, so a change there reaches them together. Angles are Euler degrees:
 * negative pitch swings an arm or thigh forward, positive pitch bends the trunk forward.
 */
#include "platform/art/HumanoidClips.h"

#include <cmath>
#include <functional>
#include <memory>

#include "platform/art/HumanoidBuilder.h"

namespace gs::art {

namespace {
constexpr float kTau = 6.2831853f;
using V = glm::vec3;

// Samples fn(phase 0..1) into `keys` keys over a looping clip.
void cyc(ClipWriter& w, const std::string& bone, float len, int keys, const std::function<V(float)>& fn) {
    // Stops one step short of the end: phase 1 is phase 0 again, so the loop itself closes the
    // gap. With 12 keys over 1.6 s the last key lies at 11/12 * 1.6 = 1.47 s. fn must therefore
    // give the same value at 0 and 1, or the clip jumps at the seam.
    for (int i = 0; i < keys; ++i) {
        float f = float(i) / float(keys);
        w.key(bone, f * len, fn(f));
    }
}
// Same sampling as cyc, with a position beside the rotation in each key. The clips here use it for
// the hips alone, which carry the movement of the whole body.
void cycPos(ClipWriter& w, const std::string& bone, float len, int keys, const std::function<V(float)>& rot,
            const std::function<V(float)>& pos) {
    for (int i = 0; i < keys; ++i) {
        float f = float(i) / float(keys);
        w.keyPos(bone, f * len, rot(f), pos(f));
    }
}
// Phase and offset both count in whole turns, so s(0.25f) is 1 and an offset of 0.5f is the
// opposite half of the cycle. Multiplying f by a whole number keeps a loop seamless.
float s(float f, float ph = 0) { return std::sin((f + ph) * kTau); }
float c(float f, float ph = 0) { return std::cos((f + ph) * kTau); }
// Keeps the upper half of a wave and flattens the rest to 0, for joints that bend one way only and
// rest in between.
float pos0(float x) { return x > 0 ? x : 0; }

// One gait's tuning: len in seconds, bounce as a distance, the other seven plain fields in
// degrees. The clip lists fill these nine by position, so reordering them changes the gaits
// without a compile error.
struct Walk {
    float len, stride, knee, armFwd, armSwing, lean, sway, bounce, headRoll;
    float limp = 0;    // 0..1: the left leg drags stiffly
    float stagger = 0; // 0..1: lurching side to side
};

// Left and right share the same formulas half a cycle apart, which gives two steps per loop. The
// limp weakens the left side only, while the stagger widens what the trunk already does.
ClipData walk(const std::string& name, int count, const Walk& p) {
    ClipWriter w(name, p.len, true, count);
    const int K = 12;
    // Stagger triples both the turn and the roll: Walk_Stagger has sway 10, so its hips roll up to
    // 10 * (1 + 2) = 30 degrees each way.
    cycPos(
        w, "Hips", p.len, K, [&](float f) { return V(0, s(f) * 4 * (1 + p.stagger * 2), s(f) * p.sway * (1 + p.stagger * 2)); },
        [&](float f) {
            // Extra dip during the first half of the cycle, when the left thigh is on the forward
            // side; with limp 1 it reaches 0.05.
            float drop = p.limp * 0.05f * pos0(s(f));
            // The absolute cosine peaks at phase 0 and 0.5, so the body sinks once per step and is
            // back at full height at 0.25 and 0.75, when the legs are furthest apart.
            return V(s(f) * 0.03f * p.stagger, -std::abs(c(f)) * p.bounce - drop, 0);
        });
    // Rolls against the hips, so the upper body stays nearer upright while the pelvis sways. With
    // sway 10 and stagger 1 it gives back 5 + 8 = 13 of the hips' 30 degrees.
    cyc(w, "Spine", p.len, K, [&](float f) { return V(p.lean * 0.5f, -s(f) * 5, -s(f) * p.sway * 0.5f - s(f) * 8 * p.stagger); });
    // Spine and chest carry half the lean each. The neck and head below take back 0.3 of it
    // apiece, so a lean of 28 bends the trunk by 28 but leaves the face tipped down far less.
    cyc(w, "Chest", p.len, K, [&](float f) { return V(p.lean * 0.5f + c(f, 0.25f) * 3, -s(f) * 6, s(f) * 4 * p.stagger); });
    cyc(w, "Neck", p.len, K, [&](float f) { return V(10 - p.lean * 0.3f, 0, 0 * f); });
    // The roll runs half a wave per loop, from 0 up to headRoll and back to 0, so it still meets
    // itself at the seam. Stagger adds a constant 10 degree tilt on top.
    cyc(w, "Head", p.len, K,
        [&](float f) { return V(-5 - p.lean * 0.3f + c(f) * 3, s(f, 0.1f) * 10, s(f * 0.5f) * p.headRoll + 10 * p.stagger); });
    for (int side = 0; side < 2; ++side) {
        std::string pre = side == 0 ? "Left" : "Right";
        float ph = side == 0 ? 0.0f : 0.5f;
        // A full limp leaves the left thigh 0.4 of its swing: stride 22 becomes 8.8.
        float st = (side == 0 ? 1 - p.limp * 0.6f : 1.0f);
        // The fixed -5 shifts the swing forward: a stride of 18 runs from -23 in front to 13
        // behind.
        cyc(w, pre + "UpperLeg", p.len, K, [&](float f) { return V(-s(f, ph) * p.stride * st - 5, 0, side == 0 ? -2 : 2); });
        cyc(w, pre + "LowerLeg", p.len, K, [&](float f) {
            // The stiff knee keeps a fifth of its bend at limp 1, so 35 becomes 7.
            float k = side == 0 ? p.knee * (1 - p.limp * 0.8f) : p.knee;
            // The 0.3 lead makes the knee fold while the thigh travels forward, which lifts the
            // foot through the swing. The base of 5 keeps the knee from straightening fully or
            // bending backwards.
            return V(5 + k * pos0(s(f, ph + 0.3f)), 0, 0);
        });
        cyc(w, pre + "Foot", p.len, K, [&](float f) { return V(-s(f, ph + 0.2f) * 10, 0, 0); });
        float armSide = side == 0 ? -1.0f : 1.0f;
        // Any limp above 0 lets the left arm hang, in one step rather than by degree: an armFwd of
        // 40 becomes 8 on that side.
        float fwd = p.armFwd * (p.limp > 0 && side == 0 ? 0.2f : 1.0f);
        cyc(w, pre + "UpperArm", p.len, K,
            [&](float f) { return V(-fwd + s(f, ph + 0.5f) * p.armSwing, s(f) * 5, armSide * (8 + 4 * s(f, 0.25f))); });
        cyc(w, pre + "LowerArm", p.len, K, [&](float f) { return V(-15 - 10 * pos0(s(f, ph)), 0, 0); });
        cyc(w, pre + "Hand", p.len, K, [&](float f) { return V(20 + 10 * s(f, ph), 0, 0); });
    }
    return w.done();
}

// Slow standing sway over three seconds. The waves at f * 2 give two breaths per loop, and 8 keys
// still catch their crests because each breath spans four keys. lean and armFwd are what set the
// roles apart: 25 and 25 for the zombie, 0 and 5 for the civilian.
ClipData idle(const std::string& name, int count, float lean, float armFwd) {
    ClipWriter w(name, 3.0f, true, count);
    const float L = 3.0f;
    const int K = 8;
    cycPos(
        w, "Hips", L, K, [&](float f) { return V(0, s(f) * 3, s(f) * 2); },
        [&](float f) { return V(s(f) * 0.01f, c(f * 2) * 0.005f, 0); });
    cyc(w, "Spine", L, K, [&](float f) { return V(lean * 0.5f + s(f * 2) * 1.5f, 0, -s(f) * 2); });
    cyc(w, "Chest", L, K, [&](float f) { return V(lean * 0.5f + s(f * 2, 0.2f) * 2, 0, 0); });
    cyc(w, "Head", L, K, [&](float f) { return V(-lean * 0.3f + 5 * s(f), 15 * s(f, 0.3f), 8 * s(f, 0.1f)); });
    for (int side = 0; side < 2; ++side) {
        std::string pre = side == 0 ? "Left" : "Right";
        float a = side == 0 ? -1.0f : 1.0f;
        // The right arm runs a quarter cycle ahead of the left, so the two do not move as a pair.
        cyc(w, pre + "UpperArm", L, K, [&](float f) { return V(-armFwd + 4 * s(f, 0.25f * float(side)), 0, a * 6); });
        cyc(w, pre + "LowerArm", L, K, [&](float f) { return V(-20 + 5 * s(f), 0, 0); });
        cyc(w, pre + "UpperLeg", L, K, [&](float) { return V(-3, 0, a * 3); });
        cyc(w, pre + "LowerLeg", L, K, [&](float) { return V(6, 0, 0); });
    }
    return w.done();
}

// A one-shot clip from poses at given times: bone -> euler per pose.
struct Pose {
    // Seconds from the start of the clip. The callers list their poses in rising time and place
    // the last one at or before the clip's length.
    float t;
    std::map<std::string, V> rot;
    // Offset from the standing position. It stays 0 unless set, so a pose that lowers the body
    // must set it as well as the leg angles.
    V hips{0.0f};
};
// Gathers every bone named in any pose, then keys each of them at every pose time. A bone no pose
// names gets no keys, apart from the hips. Looping callers repeat the first pose at the end so
// that the seam does not show.
ClipData poses(const std::string& name, int count, float len, bool loop, const std::vector<Pose>& ps) {
    ClipWriter w(name, len, loop, count);
    std::map<std::string, bool> bones;
    for (auto& p : ps)
        for (auto& [b, r] : p.rot) bones[b] = true;
    // The hips are keyed even when no pose turns them, because their offset has to be written for
    // each pose.
    for (auto& p : ps) {
        V hr = p.rot.count("Hips") ? p.rot.at("Hips") : V(0);
        w.keyPos("Hips", p.t, hr, p.hips);
    }
    for (auto& [b, _] : bones) {
        // Already keyed above together with the position; a second rotation-only key would land on
        // the same times.
        if (b == "Hips") continue;
        for (auto& p : ps) {
            auto it = p.rot.find(b);
            // A bone a pose leaves out holds the rest pose there.
            w.key(b, p.t, it != p.rot.end() ? it->second : V(0));
        }
    }
    return w.done();
}

// The right arm winds up to -160 with the chest turned away, then sweeps down to -40 as the chest
// swings 50 degrees across. The left arm stays held out in front.
ClipData attackSwipe(int count, const std::string& name) {
    Pose a{0,
           {{"Spine", {10, 0, 0}},
            {"Chest", {5, -10, 0}},
            {"RightUpperArm", {-60, 0, 20}},
            {"RightLowerArm", {-30, 0, 0}},
            {"LeftUpperArm", {-70, 0, -10}},
            {"LeftLowerArm", {-20, 0, 0}},
            {"Head", {0, 0, 0}}}};
    Pose up{0.35f,
            {{"Spine", {0, 0, 0}},
             {"Chest", {-5, -25, 0}},
             {"RightUpperArm", {-160, 0, 25}},
             {"RightLowerArm", {-50, 0, 0}},
             {"LeftUpperArm", {-70, 0, -10}},
             {"LeftLowerArm", {-20, 0, 0}},
             {"Head", {-10, 0, 0}}}};
    Pose hit{0.55f,
             {{"Spine", {25, 0, 0}},
              {"Chest", {15, 25, 0}},
              {"RightUpperArm", {-40, 0, -10}},
              {"RightLowerArm", {-10, 0, 0}},
              {"LeftUpperArm", {-90, 0, -10}},
              {"LeftLowerArm", {-40, 0, 0}},
              {"Head", {15, 0, 0}}}};
    // Back in the first pose at 1.1 s, leaving 0.1 s of stillness before the loop restarts.
    Pose back{1.1f, a.rot};
    auto clip = poses(name, count, 1.2f, true, {a, up, hit, back});
    // The event time must equal the time of the hit pose, or the blow lands before or after the
    // arm does. The other attacks pair theirs the same way: bite 0.7, crawl 0.65, smash 0.8.
    clip.events.push_back({0.55f, HumanoidClips::kBlowEvent});
    return clip;
}

// Both arms reach out, close in and then pull as the head comes down: the elbows fold from -20
// over -55 to -90 while the head goes from -20 to 25 in the last quarter second.
ClipData attackBite(int count, const std::string& name) {
    Pose a{0,
           {{"Spine", {10, 0, 0}},
            {"Chest", {5, 0, 0}},
            {"Head", {-5, 0, 0}},
            {"RightUpperArm", {-85, 0, 15}},
            {"LeftUpperArm", {-85, 0, -15}},
            {"RightLowerArm", {-20, 0, 0}},
            {"LeftLowerArm", {-20, 0, 0}}}};
    Pose grab{0.45f,
              {{"Spine", {15, 0, 0}},
               {"Chest", {10, 0, 0}},
               {"Head", {-20, 0, 0}},
               {"RightUpperArm", {-95, 0, -5}},
               {"LeftUpperArm", {-95, 0, 5}},
               {"RightLowerArm", {-55, 0, 0}},
               {"LeftLowerArm", {-55, 0, 0}}}};
    Pose bite{0.7f,
              {{"Spine", {30, 0, 0}},
               {"Chest", {20, 0, 0}},
               {"Head", {25, 0, 0}},
               {"RightUpperArm", {-70, 0, -5}},
               {"LeftUpperArm", {-70, 0, 5}},
               {"RightLowerArm", {-90, 0, 0}},
               {"LeftLowerArm", {-90, 0, 0}}}};
    Pose back{1.3f, a.rot};
    auto clip = poses(name, count, 1.4f, true, {a, grab, bite, back});
    clip.events.push_back({0.7f, HumanoidClips::kBlowEvent});
    return clip;
}

// side scales only the twist and roll, not the backward jolt. 0 gives a straight knock back and 1
// the full twist; the brute's 0.5 turns the spine 12.5 degrees. The jolt peaks after 0.12 s and
// takes the rest of the clip to settle.
ClipData hurt(int count, const std::string& name, float side) {
    Pose a{0,
           {{"Spine", {10, 0, 0}},
            {"Chest", {5, 0, 0}},
            {"Head", {0, 0, 0}},
            {"RightUpperArm", {-60, 0, 10}},
            {"LeftUpperArm", {-60, 0, -10}}}};
    Pose hit{0.12f,
             {{"Spine", {-15, 25 * side, 15 * side}},
              {"Chest", {-15, 15 * side, 0}},
              {"Head", {-30, 20 * side, 15 * side}},
              {"RightUpperArm", {-30, 0, 40}},
              {"LeftUpperArm", {-30, 0, -40}}}};
    hit.hips = {0, -0.03f, -0.05f};
    Pose rec{0.4f,
             {{"Spine", {0, 8 * side, 5 * side}},
              {"Chest", {0, 0, 0}},
              {"Head", {-10, 5 * side, 0}},
              {"RightUpperArm", {-50, 0, 20}},
              {"LeftUpperArm", {-50, 0, -20}}}};
    Pose end{0.7f, a.rot};
    return poses(name, count, 0.7f, false, {a, hit, rec, end});
}

// Crouch, spring, tuck, land and stand, at fixed shares of len, so one shape serves every length:
// with len 0.8 the crouch is at 0.2 s and the landing at 0.68 s. crouch scales the knee bend and
// the dips, reach is how high the arms go at the top. The clip lifts the hips by no more than
// 0.12.
ClipData jump(int count, const std::string& name, float crouch, float reach, float len) {
    // hip is given as a forward angle and negated here, so legs(-10, 15) trails the thighs behind.
    // The foot turns back 0.4 of the knee bend, to keep the sole closer to level.
    auto legs = [](float hip, float knee) {
        return std::map<std::string, V>{{"LeftUpperLeg", {-hip, 0, 0}},     {"RightUpperLeg", {-hip, 0, 0}},
                                        {"LeftLowerLeg", {knee, 0, 0}},     {"RightLowerLeg", {knee, 0, 0}},
                                        {"LeftFoot", {-knee * 0.4f, 0, 0}}, {"RightFoot", {-knee * 0.4f, 0, 0}}};
    };
    auto with = [](std::map<std::string, V> m, std::map<std::string, V> more) {
        // Entries in more win over those in m. Both maps are copies, so the callers' poses stay as
        // they were.
        for (auto& [k, v] : more) m[k] = v;
        return m;
    };
    Pose p0{0, with(legs(5, 10), {{"Spine", {10, 0, 0}}, {"LeftUpperArm", {-30, 0, -10}}, {"RightUpperArm", {-30, 0, 10}}})};
    Pose p1{len * 0.25f, with(legs(60 * crouch, 100 * crouch),
                              {{"Spine", {35, 0, 0}}, {"LeftUpperArm", {20, 0, -20}}, {"RightUpperArm", {20, 0, 20}}})};
    // The hips must sink along with the knee bend, otherwise the feet would leave the ground.
    // Jump_Hop, with crouch 0.6, folds the knees to 60 and drops 0.18.
    p1.hips = {0, -0.3f * crouch, 0};
    Pose p2{len * 0.5f,
            with(legs(-10, 15), {{"Spine", {-5, 0, 0}}, {"LeftUpperArm", {-reach, 0, -20}}, {"RightUpperArm", {-reach, 0, 20}}})};
    p2.hips = {0, 0.12f, 0};
    Pose p3{len * 0.7f,
            with(legs(50, 80),
                 {{"Spine", {20, 0, 0}}, {"LeftUpperArm", {-reach * 0.7f, 0, -30}}, {"RightUpperArm", {-reach * 0.7f, 0, 30}}})};
    p3.hips = {0, 0.05f, 0};
    Pose p4{len * 0.85f,
            with(legs(45, 80), {{"Spine", {30, 0, 0}}, {"LeftUpperArm", {-40, 0, -30}}, {"RightUpperArm", {-40, 0, 30}}})};
    p4.hips = {0, -0.25f * crouch, 0};
    Pose p5{len, p0.rot};
    return poses(name, count, len, false, {p0, p1, p2, p3, p4, p5});
}

// Crawling: the hips low and tipped forward, the legs dragging, the arms pulling.
std::map<std::string, V> crawlBase() {
    // The hips lay the body almost flat, and chest, neck and head bend it back up: 78 + 5 - 10 -
    // 25 - 35 = 13, so the face looks ahead instead of at the floor. Each caller gets its own map
    // and may change it freely.
    return {{"Hips", {78, 0, 0}},
            {"Spine", {5, 0, 0}},
            {"Chest", {-10, 0, 0}},
            {"Neck", {-25, 0, 0}},
            {"Head", {-35, 0, 0}},
            {"LeftUpperLeg", {8, 0, -8}},
            {"RightUpperLeg", {8, 0, 8}},
            {"LeftLowerLeg", {20, 0, 0}},
            {"RightLowerLeg", {15, 0, 0}},
            {"LeftUpperArm", {-120, 0, -15}},
            {"RightUpperArm", {-120, 0, 15}},
            {"LeftLowerArm", {-10, 0, 0}},
            {"RightLowerArm", {-10, 0, 0}}};
}
// The crawling clips all start from this offset, and those that recover end on it, so the body
// keeps its height when one follows another.
const V kCrawlHips{0, -0.72f, -0.1f};

ClipData crawl(int count) {
    ClipWriter w("Crawl", 1.6f, true, count);
    auto base = crawlBase();
    const int K = 12;
    const float L = 1.6f;
    // Named copies rather than a structured binding: the lambdas capture them, which clang 14
    // (the fuzzers' compiler) does not allow for a binding.
    for (const auto& entry : base) {
        const auto& bone = entry.first;
        const auto r = entry.second;
        // The hips need position keys as well, to hold the body at crawling height; every other
        // bone turns only.
        if (bone == "Hips") {
            cycPos(
                w, bone, L, K, [&, r](float f) { return r + V(0, s(f) * 6, s(f) * 5); },
                [&](float f) { return kCrawlHips + V(0, std::abs(s(f)) * 0.03f, 0); });
            continue;
        }
        cyc(w, bone, L, K, [&, r, bone](float f) {
            // Limbs of the two sides pull in turn. Trunk bones also get 0.5 here, but their
            // branches below do not use it.
            float ph = bone.rfind("Left", 0) == 0 ? 0.0f : 0.5f;
            // Swings around the base pose: -120 becomes -145 at full reach and -95 at the end of
            // the pull.
            if (bone.find("UpperArm") != std::string::npos) return r + V(-25 * s(f, ph), 0, 0);
            if (bone.find("LowerArm") != std::string::npos) return r + V(-35 * pos0(s(f, ph + 0.25f)), 0, 0);
            if (bone.find("UpperLeg") != std::string::npos) return r + V(6 * s(f, ph), 0, 0);
            if (bone == "Head") return r + V(5 * s(f * 2), 12 * s(f), 0);
            if (bone == "Chest") return r + V(0, 8 * s(f), 0);
            // Bones without a formula, such as the neck and the lower legs, are still keyed at
            // their base angle; left out, they would lose the crawling pose.
            return r;
        });
    }
    return w.done();
}

ClipData crawlAttack(int count) {
    // The reach and bite poses start as full copies of the crawl and change a few bones. Since
    // poses() puts an unnamed bone at rest, a partial map would straighten the body in mid-attack.
    auto b = crawlBase();
    auto reach = b;
    reach["LeftUpperArm"] = {-160, 0, -10};
    reach["RightUpperArm"] = {-160, 0, 10};
    reach["Chest"] = {-30, 0, 0};
    reach["Head"] = {-45, 0, 0};
    auto bite = b;
    bite["LeftUpperArm"] = {-100, 0, -5};
    bite["RightUpperArm"] = {-100, 0, 5};
    bite["LeftLowerArm"] = {-60, 0, 0};
    bite["RightLowerArm"] = {-60, 0, 0};
    bite["Chest"] = {-35, 0, 0};
    bite["Head"] = {-15, 0, 0};
    Pose p0{0, b}, p1{0.4f, reach}, p2{0.65f, bite}, p3{1.2f, b};
    p0.hips = p3.hips = kCrawlHips;
    p1.hips = kCrawlHips + V(0, 0.08f, 0.05f);
    p2.hips = kCrawlHips + V(0, 0.05f, 0.12f);
    auto clip = poses("Crawl_Attack", count, 1.2f, true, {p0, p1, p2, p3});
    clip.events.push_back({0.65f, HumanoidClips::kBlowEvent});
    return clip;
}

ClipData crawlDeath(int count) {
    auto b = crawlBase();
    auto dead = b;
    dead["Hips"] = {88, 0, 6};
    dead["Chest"] = {5, 0, 0};
    dead["Head"] = {20, 40, 0};
    dead["Neck"] = {0, 0, 0};
    dead["LeftUpperArm"] = {-150, 0, -40};
    dead["RightUpperArm"] = {-90, 0, 50};
    dead["LeftLowerArm"] = {0, 0, 0};
    dead["RightLowerArm"] = {-30, 0, 0};
    auto mid = b;
    mid["Head"] = {-50, 0, 0};
    mid["Chest"] = {-25, 0, 0};
    Pose p0{0, b}, p1{0.3f, mid}, p2{0.9f, dead};
    p0.hips = kCrawlHips;
    p1.hips = kCrawlHips + V(0, 0.05f, 0);
    // Sinks to -0.82 in total, the same height at which fall() leaves a body lying. The clip does
    // not loop and ends on this pose.
    p2.hips = kCrawlHips + V(0, -0.1f, 0);
    return poses("Crawl_Death", count, 0.9f, false, {p0, p1, p2});
}

ClipData crawlHurt(int count) {
    auto b = crawlBase();
    auto jerk = b;
    jerk["Chest"] = {-40, 15, 0};
    jerk["Head"] = {-60, -20, 10};
    jerk["LeftUpperArm"] = {-90, 0, -40};
    jerk["RightUpperArm"] = {-90, 0, 40};
    Pose p0{0, b}, p1{0.15f, jerk}, p2{0.6f, b};
    p0.hips = p2.hips = kCrawlHips;
    p1.hips = kCrawlHips + V(0, 0.06f, -0.05f);
    return poses("Crawl_Hurt", count, 0.6f, false, {p0, p1, p2});
}

// dir flips the pitch of trunk and hips and the way the body travels; the knees buckle alike in
// both. The middle pose names no hip angle, so the hips stay level until 0.45 s and tip over to 85
// only in the last part.
ClipData fall(const std::string& name, int count, float dir) {
    // dir +1: falls forward onto the face, -1: backwards.
    std::map<std::string, V> stand{{"Spine", {5, 0, 0}}, {"LeftUpperArm", {-20, 0, -10}}, {"RightUpperArm", {-20, 0, 10}}};
    std::map<std::string, V> knees{{"Spine", {20 * dir, 0, 0}},     {"Head", {20 * dir, 0, 0}},     {"LeftUpperLeg", {-30, 0, 0}},
                                   {"RightUpperLeg", {-50, 0, 0}},  {"LeftLowerLeg", {80, 0, 0}},   {"RightLowerLeg", {90, 0, 0}},
                                   {"LeftUpperArm", {-60, 0, -40}}, {"RightUpperArm", {-40, 0, 40}}};
    std::map<std::string, V> down{{"Hips", {85 * dir, 0, 5}},      {"Spine", {0, 0, 0}},
                                  {"Head", {-10 * dir, 50, 0}},    {"LeftUpperLeg", {0, 0, -10}},
                                  {"RightUpperLeg", {-15, 0, 10}}, {"LeftLowerLeg", {10, 0, 0}},
                                  {"RightLowerLeg", {30, 0, 0}},   {"LeftUpperArm", {-150, 0, -30}},
                                  {"RightUpperArm", {-100, 0, 60}}};
    Pose p0{0, stand}, p1{0.45f, knees}, p2{1.1f, down};
    p1.hips = {0, -0.35f, 0.05f * dir};
    // Lying needs the drop as well as the tilt: turned by 85 degrees without it, the body would
    // float at hip height.
    p2.hips = {0, -0.82f, 0.35f * dir};
    return poses(name, count, 1.1f, false, {p0, p1, p2});
}

// A fast 0.9 s loop with the elbows folded near -125 and the upper arms spread 45 degrees outward.
// The thighs and knees lift on one side at a time, the right half a cycle after the left.
ClipData panic(int count) {
    ClipWriter w("Panic", 0.9f, true, count);
    const float L = 0.9f;
    const int K = 8;
    cycPos(
        w, "Hips", L, K, [&](float f) { return V(0, 10 * s(f * 0.5f), 0); },
        [&](float f) { return V(0, -0.04f * std::abs(s(f)), 0); });
    cyc(w, "Spine", L, K, [&](float f) { return V(12 + 4 * s(f), 15 * s(f * 0.5f), 0); });
    cyc(w, "Head", L, K, [&](float f) { return V(-10, 35 * s(f * 0.5f, 0.1f), 5 * s(f)); });
    for (int side = 0; side < 2; ++side) {
        std::string pre = side == 0 ? "Left" : "Right";
        float a = side == 0 ? -1.0f : 1.0f;
        cyc(w, pre + "UpperArm", L, K, [&](float f) { return V(-70 + 10 * s(f, 0.5f * float(side)), 20 * a, a * 45); });
        cyc(w, pre + "LowerArm", L, K, [&](float f) { return V(-125 + 8 * s(f), 0, 0); });
        cyc(w, pre + "UpperLeg", L, K, [&](float f) { return V(-15 - 10 * pos0(s(f, 0.5f * float(side))), 0, a * 5); });
        cyc(w, pre + "LowerLeg", L, K, [&](float f) { return V(25 + 20 * pos0(s(f, 0.5f * float(side))), 0, 0); });
    }
    return w.done();
}

// Both arms rise to -170 and come down in a quarter second while the spine goes from -15 to 40.
// The first and last poses leave out the chest and forearms, so these start and end at rest.
ClipData bruteAttack(int count) {
    Pose a{0, {{"Spine", {15, 0, 0}}, {"LeftUpperArm", {-40, 0, -20}}, {"RightUpperArm", {-40, 0, 20}}, {"Head", {-10, 0, 0}}}};
    Pose up{0.55f,
            {{"Spine", {-15, 0, 0}},
             {"Chest", {-10, 0, 0}},
             {"LeftUpperArm", {-170, 0, -5}},
             {"RightUpperArm", {-170, 0, 5}},
             {"LeftLowerArm", {-40, 0, 0}},
             {"RightLowerArm", {-40, 0, 0}},
             {"Head", {-20, 0, 0}}}};
    Pose smash{0.8f,
               {{"Spine", {40, 0, 0}},
                {"Chest", {20, 0, 0}},
                {"LeftUpperArm", {-60, 0, 5}},
                {"RightUpperArm", {-60, 0, -5}},
                {"LeftLowerArm", {0, 0, 0}},
                {"RightLowerArm", {0, 0, 0}},
                {"Head", {20, 0, 0}}}};
    smash.hips = {0, -0.15f, 0.05f};
    Pose back{1.6f, a.rot};
    auto clip = poses("Attack_Smash", count, 1.6f, true, {a, up, smash, back});
    clip.events.push_back({0.8f, HumanoidClips::kBlowEvent});
    return clip;
}

// Names and numbers must each be unique within a list: add() and table() key by them, and a later
// duplicate would replace the earlier clip.
std::vector<ClipData> zombieClips() {
    std::vector<ClipData> v;
    v.push_back(idle("Idle", 0, 25, 25));
    v.push_back(walk("Walk_Shamble", 5, {1.6f, 18, 25, 75, 8, 28, 6, 0.025f, 10}));
    // Built in two steps because limp comes after the nine positional values and is easier to read
    // by name.
    Walk limp{1.9f, 22, 35, 40, 12, 18, 8, 0.02f, 8};
    limp.limp = 1;
    v.push_back(walk("Walk_Limp", 6, limp));
    Walk stag{1.4f, 20, 30, 20, 25, 20, 10, 0.03f, 15};
    stag.stagger = 1;
    v.push_back(walk("Walk_Stagger", 7, stag));
    v.push_back(walk("Run_Lurch", 8, {0.75f, 40, 70, 70, 20, 30, 6, 0.06f, 6}));
    v.push_back(walk("Run_Sprint", 9, {0.6f, 50, 90, 20, 45, 22, 4, 0.07f, 3}));
    v.push_back(jump(10, "Jump_Leap", 1.0f, 120, 1.1f));
    v.push_back(jump(11, "Jump_Hop", 0.6f, 60, 0.8f));
    v.push_back(jump(12, "Jump_Lunge", 0.9f, 170, 1.2f));
    v.push_back(attackSwipe(13, "Attack_Swipe"));
    v.push_back(attackBite(14, "Attack_Bite"));
    v.push_back(hurt(16, "Hurt_Front", 0));
    v.push_back(hurt(17, "Hurt_Side", 1));
    v.push_back(crawl(20));
    v.push_back(crawlAttack(21));
    v.push_back(crawlDeath(22));
    v.push_back(crawlHurt(23));
    return v;
}

std::vector<ClipData> bruteClips() {
    std::vector<ClipData> v;
    v.push_back(idle("Idle", 0, 20, 30));
    v.push_back(walk("Walk", 1, {2.2f, 20, 25, 35, 15, 25, 10, 0.04f, 6}));
    v.push_back(walk("Run", 2, {1.1f, 35, 55, 40, 25, 30, 10, 0.07f, 4}));
    v.push_back(hurt(3, "Hurt", 0.5f));
    v.push_back(jump(4, "Jump", 1.0f, 90, 1.4f));
    v.push_back(bruteAttack(5));
    v.push_back(fall("Death", 100, 1));
    return v;
}

std::vector<ClipData> civilianClips() {
    std::vector<ClipData> v;
    v.push_back(idle("Idle", 0, 0, 5));
    v.push_back(panic(1));
    v.push_back(fall("Death", 2, -1));
    return v;
}

// Takes the list by value so that moving clips out of it leaves the role's cached list whole. Each
// asset ends up with its own clip objects.
void add(ModelAsset& a, std::vector<ClipData> clips) {
    for (auto& c : clips) {
        // A negative number marks a clip that is reached by name alone.
        if (c.animCount >= 0) a.animCount[c.animCount] = c.name;
        // Copied before the move below, which empties the clip's own name.
        std::string name = c.name;
        a.clips[name] = std::make_shared<const ClipData>(std::move(c));
    }
    // Relies on every role's list holding a clip named "Idle", as all three do.
    a.defaultClip = "Idle";
}

std::map<int, std::string> table(const std::vector<ClipData>& clips) {
    std::map<int, std::string> m;
    for (auto& c : clips)
        if (c.animCount >= 0) m[c.animCount] = c.name;
    return m;
}
} // namespace

const std::map<int, std::string>& HumanoidClips::zombieTable() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The other two tables work alike.
    static const auto t = table(zombieClips());
    return t;
}
const std::map<int, std::string>& HumanoidClips::bruteTable() {
    static const auto t = table(bruteClips());
    return t;
}
const std::map<int, std::string>& HumanoidClips::civilianTable() {
    static const auto t = table(civilianClips());
    return t;
}

void HumanoidClips::attach(ModelAsset& asset, const HumanoidLook& look) {
    // Clips are shared by every look of a role: build them once.
    static const auto zombie = zombieClips();
    // All three lists are built on the first call, whatever role that look has.
    static const auto brute = bruteClips();
    static const auto civ = civilianClips();
    // A role that is neither civilian nor brute gets the zombie clips, but only the exact name
    // "zombie" gets the extra entry below.
    if (look.role == "civilian")
        add(asset, civ);
    else if (look.role == "brute")
        add(asset, brute);
    else
        add(asset, zombie);
    // "AnimCount" 1 is what a zombie whose civilian died is left with: it stands idle.
    if (look.role == "zombie") asset.animCount[1] = "Idle";
}

// One flat list of all roles' clips. Zombie names stay bare and the others get a prefix, since
// "Idle" appears in all three roles and "Death" in two. The numbers are left alone and do repeat:
// each Idle keeps 0, so only the name identifies a clip here.
std::vector<ClipData> HumanoidClips::all() {
    auto v = zombieClips();
    for (auto& c : bruteClips()) {
        c.name = "Brute_" + c.name;
        v.push_back(c);
    }
    for (auto& c : civilianClips()) {
        c.name = "Civilian_" + c.name;
        v.push_back(c);
    }
    return v;
}

} // namespace gs::art
