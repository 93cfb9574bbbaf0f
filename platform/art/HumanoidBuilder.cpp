/*
 * Builds a whole humanoid, skeleton, skinned mesh, materials and ragdoll, from one HumanoidLook.
 * fromJson() fills the look and build() first fixes the joint positions, from which nearly
 * everything else is measured: node offsets, body tubes, bind poses and ragdoll shapes. The body
 * is made of separate overlapping tubes and deformed spheres, coloured per vertex and weighted to
 * bones as they are added. Variation comes from noise driven by the look's seed, so the same look
 * gives the same colours again.
 */
#include "platform/art/HumanoidBuilder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "platform/art/ArtTextures.h"
#include "platform/art/HumanoidClips.h"
#include "platform/art/MeshBuilder.h"
#include "platform/art/ProcTexture.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"

namespace gs::art {

namespace {
constexpr float kPi = 3.14159265358979f;

// The values index boneNames(), boneParents(), the joint array and the first nodes of the asset,
// so all of them must keep this order. The code also counts on the layout of the limbs: a right
// bone is its left one plus 3 (LUpperArm 5, RUpperArm 8), and the lower and end bones follow the
// upper one.
enum Bone {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LUpperArm,
    LLowerArm,
    LHand,
    RUpperArm,
    RLowerArm,
    RHand,
    LUpperLeg,
    LLowerLeg,
    LFoot,
    RUpperLeg,
    RLowerLeg,
    RFoot
};

// Accepts a hexadecimal string, with or without a leading #, or an array of three or four numbers,
// where a missing alpha becomes 1. A missing key, a shorter array or another type gives the
// default. Text that is not hexadecimal makes stoul throw, and that reaches the caller.
glm::vec4 colorOf(const nlohmann::json& j, const char* key, glm::vec4 def) {
    if (!j.contains(key)) return def;
    const auto& v = j[key];
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        return hex(std::uint32_t(std::stoul(s, nullptr, 16)));
    }
    if (v.is_array() && v.size() >= 3)
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : 1.0f};
    return def;
}

BoneWeight w1(int b) {
    BoneWeight w;
    w.boneIndex0 = b;
    w.weight0 = 1;
    return w;
}
BoneWeight w2(int a, int b, float t) { // t: share of b
    BoneWeight w;
    w.boneIndex0 = a;
    w.boneIndex1 = b;
    w.weight0 = 1 - t;
    w.weight1 = t;
    // Within a thousandth of either end the vertex goes wholly to one bone, which drops a
    // negligible second influence.
    if (t >= 0.999f) return w1(b);
    if (t <= 0.001f) return w1(a);
    return w;
}

// One cross-section of a tube: centre, radius to the side (rx), radius front to back (rz) and the
// bone weights shared by its whole rim.
struct Ring {
    glm::vec3 c;
    float rx, rz;
    BoneWeight w;
    float t; // position along the part, 0..1, for colouring
};

// A tube through rings; colour per vertex from fn(ring t, angle, position).
void tube(MeshBuilder& mb, const std::vector<Ring>& rings, int seg, float uOff,
          const std::function<glm::vec4(float t, float ang, const glm::vec3& p)>& fn, bool capStart, bool capEnd) {
    int n = int(rings.size());
    // Vertices already in the builder come first, so the indices below are offset by their number.
    int base = mb.vertexCount();
    std::vector<glm::vec3> xs(static_cast<size_t>(n)), zs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The direction at a ring runs from the previous ring to the next, and at the ends along
        // the single segment there. Neighbouring centres must differ and a tube needs at least two
        // rings, or there is nothing to normalize.
        glm::vec3 d = rings[size_t(std::min(i + 1, n - 1))].c - rings[size_t(std::max(i - 1, 0))].c;
        glm::vec3 y = glm::normalize(d);
        // Takes the world X axis and removes its part along the tube, so rx stays sideways on
        // limbs and torso alike. A tube that itself runs along X leaves almost nothing, and then Z
        // is used instead.
        glm::vec3 x = glm::vec3(1, 0, 0) - y * y.x;
        if (glm::length(x) < 1e-3f) x = glm::vec3(0, 0, 1) - y * y.z;
        x = glm::normalize(x);
        xs[size_t(i)] = x;
        // An upward tube gets +Z here and a downward one, such as an arm, gets -Z, which the next
        // step turns round. The 0.3 limit there leaves tubes that run forward alone: along a shoe
        // this z component goes from about 0.21 at the heel to -0.14 at the toe, and flipping at
        // the sign change would twist the shoe halfway.
        zs[size_t(i)] = glm::cross(x, y);
        // keep z pointing forward (+Z) so that ellipses line up along the chain
        if (zs[size_t(i)].z < 0 && std::abs(zs[size_t(i)].z) > 0.3f) zs[size_t(i)] = -zs[size_t(i)];
    }
    for (int i = 0; i < n; ++i) {
        const Ring& r = rings[size_t(i)];
        for (int s = 0; s <= seg; ++s) {
            // The last vertex of a ring repeats angle 0 exactly, so position and colour close
            // without a gap while u goes on to a full turn. With 10 segments a ring has 11
            // vertices. Angle 0 points along the ring's z axis and a quarter turn along its x
            // axis.
            float a = 2 * kPi * float(s % seg) / float(seg);
            glm::vec3 off = xs[size_t(i)] * (std::sin(a) * r.rx) + zs[size_t(i)] * (std::cos(a) * r.rz);
            // The radii are swapped on purpose: an ellipse's normal leans towards its flatter
            // side, in proportion to sin / rx and cos / rz, which is the same direction as sin *
            // rz and cos * rx.
            glm::vec3 nrm = glm::normalize(xs[size_t(i)] * (std::sin(a) * r.rz) + zs[size_t(i)] * (std::cos(a) * r.rx));
            glm::vec3 p = r.c + off;
            // The texture repeats twice along a part. uOff shifts both coordinates, so parts do
            // not all show the same patch of it.
            mb.vertex(p, nrm, {uOff + float(s) / float(seg), r.t * 2.0f + uOff}, fn(r.t, a, p), r.w);
        }
    }
    int row = seg + 1;
    for (int i = 0; i + 1 < n; ++i)
        for (int s = 0; s < seg; ++s) {
            int a = base + i * row + s, b = a + row;
            mb.quad(a, b, b + 1, a + 1);
        }
    auto cap = [&](int i, bool end) {
        const Ring& r = rings[size_t(i)];
        // Points out of the tube at either end. The tip is pushed out by half the smaller radius,
        // which closes the tube with a blunt cone.
        glm::vec3 dir = glm::normalize(rings[size_t(end ? n - 1 : 0)].c - rings[size_t(end ? n - 2 : 1)].c);
        int c = mb.vertex(r.c + dir * std::min(r.rx, r.rz) * 0.5f, dir, {0.5f, 0.5f}, fn(r.t, 0, r.c), r.w);
        for (int s = 0; s < seg; ++s) mb.triangle(c, base + i * row + s, base + i * row + s + 1);
    };
    if (capStart) cap(0, false);
    if (capEnd) cap(n - 1, true);
}

} // namespace

const std::array<const char*, HumanoidBuilder::kBones>& HumanoidBuilder::boneNames() {
    static const std::array<const char*, kBones> names = {
        "Hips",         "Spine",    "Chest",         "Neck",          "Head",      "LeftUpperArm",
        "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg",
        "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot"};
    return names;
}

// Each parent has a lower index than its child, which the step that creates the objects in list
// order needs. The neck and both upper arms hang on the chest (2), the legs on the hips (0).
const std::array<int, HumanoidBuilder::kBones>& HumanoidBuilder::boneParents() {
    static const std::array<int, kBones> parents = {-1, 0, 1, 2, 3, 2, 5, 6, 2, 8, 9, 0, 11, 12, 0, 14, 15};
    return parents;
}

// Keys that are absent keep the defaults of HumanoidLook.
HumanoidLook HumanoidLook::fromJson(const std::string& name, const nlohmann::json& j) {
    HumanoidLook l;
    l.name = name;
    l.role = j.value("role", l.role);
    l.height = j.value("height", l.height);
    l.build = j.value("build", l.build);
    l.hunch = j.value("hunch", l.hunch);
    l.skin = j.value("skin", l.skin);
    l.skinColor = colorOf(j, "skinColor", l.skinColor);
    // build() takes an alpha above 0 as the sign that a skin colour was given and otherwise mixes
    // one from `skin`. Forcing 1 here makes a given colour count whatever alpha it came with.
    if (j.contains("skinColor")) l.skinColor.a = 1;
    l.shirt = colorOf(j, "shirt", l.shirt);
    l.pants = colorOf(j, "pants", l.pants);
    l.shoes = colorOf(j, "shoes", l.shoes);
    l.hairColor = colorOf(j, "hairColor", l.hairColor);
    l.sleeve = j.value("sleeve", l.sleeve);
    l.pantsLength = j.value("pantsLength", l.pantsLength);
    l.tear = j.value("tear", l.tear);
    l.blood = j.value("blood", l.blood);
    l.wounds = j.value("wounds", l.wounds);
    std::string arm = j.value("missingArm", std::string());
    // 1 is left and 2 is right, as build() tests them; any other word means both arms are there.
    l.missingArm = arm == "left" ? 1 : arm == "right" ? 2 : 0;
    l.hair = j.value("hair", l.hair);
    l.belly = j.value("belly", l.belly);
    l.jaw = j.value("jaw", l.jaw);
    // Without a seed the low 16 bits of the name's hash serve, so a figure keeps its look from run
    // to run and differently named ones tend to differ.
    l.seed = j.value("seed", std::uint32_t(hashName(name) & 0xFFFF));
    return l;
}

// The order of the steps matters: joints before everything, body geometry before the eyes because
// they go to separate submeshes, the mesh before its node, and the clips once the asset is
// complete.
std::shared_ptr<ModelAsset> HumanoidBuilder::build(const HumanoidLook& L) {
    auto asset = std::make_shared<ModelAsset>();
    asset->name = L.name;
    asset->kind = L.role == "civilian" ? "civilian" : L.role == "brute" ? "generic" : "humanoid";
    // Heights below are written for a 1.8 m body and multiplied by H: a height of 1.98 gives 1.1.
    // B widens the body without making it taller.
    const float H = L.height / 1.8f;
    const float B = L.build;
    const bool zombie = L.role != "civilian";
    const float hunch = L.hunch;

    // Joint positions in the model's space (bind pose), for a 1.8 m body, then scaled.
    std::array<glm::vec3, kBones> J;
    J[Hips] = {0, 0.98f, 0};
    J[Spine] = {0, 1.10f, 0.0f};
    // The hunch moves the upper joints forward and lowers the neck, head and arms. At hunch 1 the
    // neck sits 0.14 forward and at 1.44 instead of 1.50.
    J[Chest] = {0, 1.30f, 0.03f * hunch};
    J[Neck] = {0, 1.50f - 0.06f * hunch, 0.14f * hunch};
    J[Head] = {0, 1.60f - 0.1f * hunch, 0.2f * hunch + 0.01f};
    float sh = 0.19f * B;
    J[LUpperArm] = {-sh, 1.45f - 0.05f * hunch, 0.09f * hunch};
    J[LLowerArm] = {-sh - 0.04f, 1.17f - 0.05f * hunch, 0.09f * hunch + 0.02f};
    J[LHand] = {-sh - 0.06f, 0.92f - 0.05f * hunch, 0.09f * hunch + 0.04f};
    // Mirrors the left arm onto the right bones, three places on, by negating x. This and the leg
    // mirror below must run before the scaling, which goes over every joint once.
    for (int b : {LUpperArm, LLowerArm, LHand}) J[size_t(b + 3)] = {-J[size_t(b)].x, J[size_t(b)].y, J[size_t(b)].z};
    float hip = 0.095f * B;
    J[LUpperLeg] = {-hip, 0.93f, 0};
    J[LLowerLeg] = {-hip - 0.01f, 0.52f, 0.01f};
    J[LFoot] = {-hip - 0.015f, 0.09f, -0.01f};
    for (int b : {LUpperLeg, LLowerLeg, LFoot}) J[size_t(b + 3)] = {-J[size_t(b)].x, J[size_t(b)].y, J[size_t(b)].z};
    // Width grows with the square root of the height factor, so tall figures do not get equally
    // broad: H = 1.21 widens the joints by 1.1.
    for (auto& p : J) p.y *= H, p.x *= std::sqrt(H), p.z *= H;

    // Skeleton parts.
    const auto& names = boneNames();
    const auto& parents = boneParents();
    // One more than the bones: the extra last node, at index kBones, carries the skinned mesh.
    asset->nodes.resize(kBones + 1);
    for (int b = 0; b < kBones; ++b) {
        PartNode& n = asset->nodes[size_t(b)];
        n.name = names[size_t(b)];
        n.parent = parents[size_t(b)];
        // Nodes store offsets from their parent. No bone is rotated in the bind pose, so a plain
        // difference is enough: the left knee lies 0.52 - 0.93 = -0.41 below the hip joint at H =
        // 1.
        n.position = n.parent < 0 ? J[size_t(b)] : J[size_t(b)] - J[size_t(n.parent)];
    }

    // Colours.
    glm::vec4 skin = L.skinColor.a > 0 ? L.skinColor : mix(rgb(0.42f, 0.52f, 0.33f), rgb(0.52f, 0.52f, 0.5f), L.skin);
    Rng rng(L.seed);
    const std::uint32_t seed = L.seed;
    // `part` shifts the noise, so the two sleeves or trouser legs do not share one pattern.
    auto cloth = [&](glm::vec4 base, float t, float ang, float part) -> glm::vec4 {
        float n = noise(ang * 2.0f + part * 13.0f, t * 6.0f, 1000, seed);
        return base * (0.85f + 0.3f * n);
    };
    auto holed = [&](float t, float ang, float part) {
        if (!zombie || L.tear <= 0) return false;
        float n = fbm(ang * 1.6f + part * 7.0f, t * 5.0f + part, 1000, 3, seed + 17);
        // A larger tear lowers the threshold: 0.5 opens holes where the noise exceeds 0.775, and 1
        // where it exceeds 0.55.
        return n > 1.0f - L.tear * 0.45f;
    };
    // Shades by position in the model and not by place along a part, so the skin runs on smoothly
    // where head, neck and torso meet.
    auto skinAt = [&](const glm::vec3& p) {
        float n = noise(p.x * 14.0f, p.y * 14.0f + p.z * 9.0f, 1000, seed + 5);
        glm::vec4 c = skin * (0.88f + 0.22f * n);
        c.a = 1;
        return c;
    };

    MeshBuilder mb;
    // Submesh 0 takes the first material of the list set near the end, the skin; the eyes go to
    // submesh 1.
    mb.submesh(0);
    const int seg = 10;

    // Torso: hips to the base of the neck, one tube with weights shared along the spine.
    {
        struct T {
            float y;
            float rx, rz;
        };
        std::vector<Ring> rings;
        const float belly = L.belly;
        // Height, side radius and depth from the crotch to the base of the neck, for a 1.8 m body.
        // The belly deepens three rows, most of all the one at 1.12.
        T prof[] = {{0.84f, 0.15f, 0.10f},
                    {0.92f, 0.165f, 0.11f},
                    {1.02f, 0.155f, 0.105f + 0.03f * belly},
                    {1.12f, 0.14f, 0.10f + 0.045f * belly},
                    {1.22f, 0.15f, 0.105f + 0.03f * belly},
                    {1.32f, 0.17f, 0.115f},
                    {1.40f, 0.18f, 0.115f},
                    {1.46f, 0.16f, 0.10f},
                    {1.51f, 0.07f, 0.065f}};
        const int np = int(std::size(prof));
        for (int i = 0; i < np; ++i) {
            float y = prof[i].y * H;
            // the centre follows the bent spine
            float z = 0;
            if (y > J[Chest].y)
                z = J[Chest].z + (J[Neck].z - J[Chest].z) * std::clamp((y - J[Chest].y) / (J[Neck].y - J[Chest].y), 0.0f, 1.0f);
            else if (y > J[Spine].y)
                z = J[Chest].z * (y - J[Spine].y) / (J[Chest].y - J[Spine].y);
            // The top row ignores its own height and lands on the neck joint, so the torso still
            // meets the neck when a hunch has moved it.
            if (i == np - 1) y = J[Neck].y, z = J[Neck].z;
            // Below the spine joint the row belongs to hips and spine, above it the share moves to
            // the chest with height: the row at 1.22 gets (1.22 - 1.10) / 0.20 = 0.6 of it. From
            // the chest joint up the chest has it alone, except for the top row, which gives the
            // neck 0.3 to bend softly.
            BoneWeight w;
            if (y < J[Spine].y)
                w = w2(Hips, Spine, std::clamp((y - J[Spine].y + 0.08f * H) / (0.16f * H), 0.0f, 1.0f) * 0.5f);
            else if (y < J[Chest].y)
                w = w2(Spine, Chest, std::clamp((y - J[Spine].y) / (J[Chest].y - J[Spine].y), 0.0f, 1.0f));
            else
                w = i == np - 1 ? w2(Chest, Neck, 0.3f) : w1(Chest);
            // Rows above 1.3 widen a little faster than the build: at B = 1.2 the factor is 1.2 *
            // 1.02 = 1.224. The depth keeps the plain B.
            float shoulders = (prof[i].y > 1.3f) ? B * (1.0f + 0.1f * (B - 1)) : B;
            rings.push_back({{0, y, z}, prof[i].rx * shoulders, prof[i].rz * B, w, float(i) / float(np - 1)});
        }
        // Closed at the bottom and open at the top, where the narrower neck tube begins inside the
        // opening.
        tube(
            mb, rings, 12, 0.0f,
            [&](float t, float ang, const glm::vec3& p) {
                bool pantsZone = p.y < 0.97f * H;
                glm::vec4 base = pantsZone ? L.pants : L.shirt;
                // The rows lie 0.125 apart in t, so this picks out the top one alone.
                if (t > 0.93f) return skinAt(p);
                // the shirt rides up and is shredded at its hem
                float hem = 0.99f * H + (zombie ? noise(ang * 3, 1, 1000, seed) * 0.08f * H : 0.0f);
                if (!pantsZone && p.y < hem) base = L.pants;
                if (!pantsZone && holed(t, ang, 1)) return skinAt(p) * 0.92f;
                if (zombie && !pantsZone && t > 0.55f && ang > 2.6f && ang < 3.7f && L.shirt.r + L.shirt.g > 0.9f)
                    return skinAt(p); // open collar
                return cloth(base, t, ang, 1);
            },
            true, false);
    }

    // Neck.
    tube(
        mb,
        {{J[Neck] + glm::vec3(0, -0.02f * H, 0), 0.055f * B, 0.055f * B, w2(Chest, Neck, 0.5f), 0},
         {(J[Neck] + J[Head]) * 0.5f, 0.048f * B, 0.05f * B, w1(Neck), 0.5f},
         {J[Head] + glm::vec3(0, 0.02f * H, 0.0f), 0.05f * B, 0.052f * B, w2(Neck, Head, 0.8f), 1}},
        8, 0.3f, [&](float, float, const glm::vec3& p) { return skinAt(p); }, false, false);

    // Head: a skull with brow, cheek bones, eye sockets, nose and a hanging jaw.
    std::vector<glm::vec3> eyePos;
    {
        // The skull's centre, 0.1 above the head joint at H = 1. The head's ragdoll sphere uses
        // the same offset, so the two must move together.
        glm::vec3 hc = J[Head] + glm::vec3(0, 0.1f * H, 0.015f * H);
        // The build barely touches the head: B = 1.5 makes it 4 percent larger.
        const float s = H * (0.92f + 0.08f * B);
        const float jaw = L.jaw * (zombie ? 1.0f : 0.0f);
        auto socket = [](const glm::vec3& d, float side) {
            glm::vec3 e = glm::normalize(glm::vec3(0.36f * side, 0.12f, 0.92f));
            float k = glm::dot(d, e);
            // How deep a direction lies in an eye socket: 0 beyond about 20 degrees from its
            // centre, 0.5 at a cosine of 0.97 and 1 in the middle. Both the shape and the colour
            // use it, which keeps the dark patch in the hollow.
            return std::clamp((k - 0.94f) / 0.06f, 0.0f, 1.0f);
        };
        // The sphere calls carry no weights, so the builder's current ones have to be set
        // beforehand.
        mb.weights(w1(Head));
        mb.deformedSphere(
            12, 16,
            [&](const glm::vec3& d) {
                glm::vec3 p{d.x * 0.092f, d.y * 0.118f, d.z * 0.105f};
                if (d.y < -0.1f) { // jaw narrower and forward
                    // Grows from 0 just below the middle of the head to 1 at its lowest point, so
                    // the jaw blends into the skull. Halfway down, at k = 0.5, the face is 17.5
                    // percent narrower. The drop below fades out towards the back of the head, and
                    // a larger jaw value lets the front hang lower.
                    float k = std::clamp((-d.y - 0.1f) / 0.9f, 0.0f, 1.0f);
                    p.x *= 1.0f - 0.35f * k;
                    p.z += 0.02f * k * std::max(d.z, 0.0f);
                    p.y -= (0.02f + 0.05f * jaw) * k * std::max(d.z + 0.3f, 0.0f);
                }
                if (d.y > 0.05f && d.y < 0.35f && d.z > 0.7f) p.z += 0.012f; // brow
                float e = std::max(socket(d, 1), socket(d, -1));
                // Presses the surface inwards by up to 0.022, before the scaling by s.
                p -= d * (0.022f * e);
                // nose
                float nk = glm::dot(d, glm::normalize(glm::vec3(0, -0.1f, 1)));
                // Rises from nothing at the edge of the nose to 0.025 at its tip, where nk is 1.
                if (nk > 0.975f) p.z += 0.025f * (nk - 0.975f) / 0.025f;
                // cheek bones
                float ck = std::max(glm::dot(d, glm::normalize(glm::vec3(0.6f, -0.1f, 0.8f))),
                                    glm::dot(d, glm::normalize(glm::vec3(-0.6f, -0.1f, 0.8f))));
                if (ck > 0.95f) p.x *= 1.05f;
                return hc + p * s;
            },
            [&](const glm::vec3& d) {
                // Samples a plain sphere and not the deformed surface, so the skin pattern does
                // not shift with the jaw or nose.
                glm::vec4 c = skinAt(hc + d * 0.1f);
                float e = std::max(socket(d, 1), socket(d, -1));
                c = mix(c, zombie ? rgb(0.12f, 0.05f, 0.05f) : c * 0.7f, e * (zombie ? 1.0f : 0.5f));
                // mouth
                if (std::abs(d.y + 0.42f) < 0.07f + 0.1f * jaw && d.z > 0.75f)
                    c = zombie ? rgb(0.18f, 0.03f, 0.03f) : mix(c, rgb(0.6f, 0.3f, 0.3f), 0.5f);
                // hair
                if (d.y > 0.25f - 0.3f * std::max(-d.z, 0.0f) && d.z < 0.6f + 0.2f * d.y) {
                    float patch = noise(d.x * 6 + 3, d.z * 6 + 3, 1000, seed + 9);
                    // L.hair is the share of the scalp noise that becomes hair: low values leave
                    // bald patches, high ones close the gaps. The same noise then varies the
                    // shade.
                    if (patch < L.hair) c = L.hairColor * (0.8f + 0.4f * patch);
                }
                c.a = 1;
                return c;
            });
        // Kept for later: the eyes are added after the rest of the body, in the second submesh.
        // The offsets scale with s, like the sockets they sit in.
        eyePos = {hc + glm::vec3(0.036f, 0.013f, 0.082f) * s, hc + glm::vec3(-0.036f, 0.013f, 0.082f) * s};
    }

    // Arms.
    for (int side = 0; side < 2; ++side) {
        // The lower arm and hand are the next two entries of the enum on either side.
        int ua = side == 0 ? LUpperArm : RUpperArm, la = ua + 1, hd = ua + 2;
        bool missing = (L.missingArm == 1 && side == 0) || (L.missingArm == 2 && side == 1);
        glm::vec3 s = J[size_t(ua)], e = J[size_t(la)], w = J[size_t(hd)];
        float r0 = 0.058f * B, r1 = 0.046f * B, r2 = 0.04f * B, r3 = 0.03f * B;
        // The sleeve is a fraction of the arm's length, with the elbow ring at 0.5 and the wrist
        // at 1. For zombies the edge varies with the angle, which gives a ragged cuff, and holes
        // show skin above it.
        auto armColor = [&, ua](float t, float ang, const glm::vec3& p) {
            // t runs 0..1 over the whole arm
            float cut = L.sleeve + (zombie ? (noise(ang * 2.5f, float(ua), 1000, seed) - 0.5f) * 0.12f : 0.0f);
            if (t < cut && !holed(t, ang, float(ua))) return cloth(L.shirt, t, ang, float(ua));
            return skinAt(p);
        };
        std::vector<Ring> rings;
        // Shared half and half with the chest, so the shoulder stretches between them when the arm
        // swings.
        rings.push_back({s + glm::vec3(0, 0.03f, 0), r0 * 1.1f, r0, w2(Chest, ua, 0.5f), 0});
        rings.push_back({glm::mix(s, e, 0.15f), r0, r0 * 0.95f, w1(ua), 0.08f});
        if (missing) {
            // A missing arm ends just past the middle of the upper arm. The tube stays open there
            // because the sphere below plugs it.
            rings.push_back({glm::mix(s, e, 0.55f), r1, r1, w1(ua), 0.25f});
            tube(mb, rings, seg, 0.1f * float(side), armColor, false, false);
            // the torn stump
            mb.weights(w1(ua));
            glm::vec3 c = glm::mix(s, e, 0.58f);
            mb.deformedSphere(
                4, 8, [&](const glm::vec3& d) { return c + d * glm::vec3(r1, r1 * 0.6f, r1); },
                [&](const glm::vec3& d) { return d.y < 0 ? rgb(0.45f, 0.05f, 0.04f) : rgb(0.75f, 0.7f, 0.6f); });
            // Skips the forearm, hand and thumb in the mesh alone; their bones stay in the
            // skeleton, so the bone indices are the same for every figure.
            continue;
        }
        rings.push_back({glm::mix(s, e, 0.6f), r1 * 1.05f, r1, w1(ua), 0.3f});
        rings.push_back({e, r2, r2, w2(ua, la, 0.5f), 0.5f});
        rings.push_back({glm::mix(e, w, 0.35f), r2 * 1.05f, r2 * 0.95f, w1(la), 0.65f});
        rings.push_back({glm::mix(e, w, 0.9f), r3, r3 * 0.85f, w2(la, hd, 0.2f), 0.95f});
        rings.push_back({w, r3 * 0.95f, r3 * 0.8f, w2(la, hd, 0.7f), 1});
        tube(mb, rings, seg, 0.1f * float(side), armColor, false, false);
        // hand: a flat mitten with a thumb, fingers curled a little (claws for zombies)
        glm::vec3 dir = glm::normalize(w - e);
        // Goes on in the direction of the forearm. The first ring is slightly smaller than the
        // last one of the arm, so the open end of the hand is hidden inside the wrist.
        std::vector<Ring> hand = {{w, r3 * 0.9f, r3 * 0.7f, w1(hd), 0},
                                  {w + dir * 0.05f * H, 0.045f * B, 0.02f * B, w1(hd), 0.4f},
                                  {w + dir * 0.1f * H + glm::vec3(0, 0, 0.015f), 0.042f * B, 0.018f * B, w1(hd), 0.8f},
                                  {w + dir * 0.14f * H + glm::vec3(0, 0, 0.03f), 0.03f * B, 0.012f * B, w1(hd), 1}};
        tube(
            mb, hand, 8, 0.5f,
            [&](float t, float, const glm::vec3& p) {
                glm::vec4 c = skinAt(p);
                // Only the last ring has t above 0.9, so the darkening fades in over the
                // fingertips.
                return (zombie && t > 0.9f) ? rgb(0.25f, 0.2f, 0.12f) : c;
            },
            false, true);
        // The sign puts the thumb on the side facing the body: the left hand lies at negative x,
        // so its thumb shifts towards positive x.
        glm::vec3 th = w + dir * 0.04f * H + glm::vec3(side == 0 ? 0.02f : -0.02f, 0, 0.025f);
        tube(
            mb, {{th, 0.012f, 0.012f, w1(hd), 0}, {th + dir * 0.04f + glm::vec3(0, 0, 0.02f), 0.008f, 0.008f, w1(hd), 1}}, 5,
            0.6f, [&](float, float, const glm::vec3& p) { return skinAt(p); }, true, true);
    }

    // Legs and feet.
    for (int side = 0; side < 2; ++side) {
        int ul = side == 0 ? LUpperLeg : RUpperLeg, ll = ul + 1, ft = ul + 2;
        glm::vec3 h = J[size_t(ul)], k = J[size_t(ll)], a = J[size_t(ft)];
        float r0 = 0.088f * B, r1 = 0.058f * B, r2 = 0.06f * B, r3 = 0.042f * B;
        // Works like the sleeve: a trouser length of 0.5 ends at the knee and 1 at the ankle. The
        // knee test catches a single ring, since its neighbours are at 0.35 and 0.65.
        auto legColor = [&, ul](float t, float ang, const glm::vec3& p) {
            float cut = L.pantsLength + (zombie ? (noise(ang * 2.5f, float(ul), 1000, seed + 1) - 0.5f) * 0.15f : 0.0f);
            if (t < cut && !holed(t, ang, float(ul))) {
                glm::vec4 c = cloth(L.pants, t, ang, float(ul));
                if (zombie && std::abs(t - 0.5f) < 0.06f) c *= 0.8f; // muddy knees
                return c;
            }
            return skinAt(p);
        };
        // Joint rings are shared by the bones on both sides and the rings between belong to one,
        // which puts the bending at hip, knee and ankle. The calf ring is set back by 0.012 to
        // round it out behind.
        std::vector<Ring> rings = {{h + glm::vec3(0, 0.05f * H, 0), r0 * 1.05f, r0 * 1.05f, w2(Hips, ul, 0.5f), 0},
                                   {glm::mix(h, k, 0.2f), r0, r0, w1(ul), 0.1f},
                                   {glm::mix(h, k, 0.7f), r1 * 1.15f, r1 * 1.1f, w1(ul), 0.35f},
                                   {k, r1, r1, w2(ul, ll, 0.5f), 0.5f},
                                   {glm::mix(k, a, 0.3f) + glm::vec3(0, 0, -0.012f), r2, r2 * 1.1f, w1(ll), 0.65f},
                                   {glm::mix(k, a, 0.8f), r3, r3, w1(ll), 0.9f},
                                   {a + glm::vec3(0, 0.02f, 0), r3 * 0.95f, r3 * 0.95f, w2(ll, ft, 0.6f), 1}};
        tube(mb, rings, seg, 0.2f + 0.1f * float(side), legColor, false, false);
        // a shoe (or a bare foot on some zombies)
        bool bare = zombie && (L.seed + unsigned(side)) % 5 == 0;
        // At most one foot is bare, since two neighbouring numbers cannot both divide by 5: seed
        // 10 bares the left foot, 14 the right, 12 neither.
        glm::vec4 shoe = bare ? skin * 0.85f : L.shoes;
        shoe.a = 1;
        // a shoe lofted from heel to toe, flat underneath
        const float fy = a.y - 0.055f * H;
        // These rings run forward, so rz is now the height of the shoe and rx half its width. Each
        // centre drops as its ring gets thinner, which keeps the sole nearly level: it rises by
        // 0.01 from heel to toe at H = 1.
        std::vector<Ring> foot = {{glm::vec3(a.x, fy + 0.02f * H, a.z - 0.05f * H), 0.035f * B, 0.03f * H, w1(ft), 0},
                                  {glm::vec3(a.x, fy + 0.035f * H, a.z + 0.02f * H), 0.045f * B, 0.045f * H, w1(ft), 0.3f},
                                  {glm::vec3(a.x, fy + 0.025f * H, a.z + 0.1f * H), 0.046f * B, 0.03f * H, w1(ft), 0.7f},
                                  {glm::vec3(a.x, fy + 0.018f * H, a.z + 0.15f * H), 0.035f * B, 0.018f * H, w1(ft), 1}};
        tube(
            mb, foot, 8, 0.7f,
            [&](float t, float ang, const glm::vec3&) {
                glm::vec4 c = shoe * (0.85f + 0.2f * noise(ang, t * 4, 1000, seed));
                c.a = 1;
                return c;
            },
            true, true);
    }

    // Glowing eyes (zombies) or dark pupils (civilians) in their own material.
    mb.submesh(1);
    // Set again because an arm stump may have left the builder on an upper arm.
    mb.weights(w1(Head));
    for (auto& e : eyePos) {
        mb.deformedSphere(
            4, 6, [&](const glm::vec3& d) { return e + d * 0.011f * H; },
            [&](const glm::vec3&) { return zombie ? rgb(1.0f, 0.85f, 0.45f) : rgb(0.1f, 0.08f, 0.06f); });
    }

    auto mesh = mb.build(L.name + "_Body", true);
    // Bind poses: every bone is unrotated in the bind pose, so the inverse is a translation.
    std::vector<glm::mat4> bind(kBones);
    for (int b = 0; b < kBones; ++b) bind[size_t(b)] = glm::translate(glm::mat4(1.0f), -J[size_t(b)]);
    // Entry b must belong to bone b, the same order as the bone list of the skinned node below.
    mesh->bindposes(bind);

    auto body = std::make_shared<Material>(L.name + "_Skin");
    // Civilians get zero for both, so their texture depends on the seed alone.
    const int wounds = zombie ? L.wounds : 0;
    const float blood = zombie ? L.blood : 0.0f;
    // The key leaves out the figure's name, so figures with equal seed, wounds and blood share one
    // texture; seed 7 with 3 wounds and blood 0.5 becomes "grime 7 3 0.5". The painter holds
    // copies of its values because it may run again long after the look is gone.
    body->mainTexture(
        ArtTextures::get(ArtTextures::recipe("grime", seed, wounds, blood), [grime = L.name + "_Grime", seed, wounds, blood] {
            return ProcTexture::grime(grime, seed, wounds, blood);
        }));
    body->SetFloat("_Glossiness", zombie ? 0.25f : 0.15f);
    auto eyes = std::make_shared<Material>(L.name + "_Eyes");
    // Unlit eyes keep their brightness in the dark, which makes them glow.
    eyes->lit = !zombie;
    eyes->color(zombie ? glm::vec4(1.0f, 0.9f, 0.6f, 1.0f) : glm::vec4(1.0f));

    // Use this reference only before the anchor node is added further down, since growing the list
    // can move the nodes.
    PartNode& skinNode = asset->nodes[kBones];
    skinNode.name = "Body";
    // Hangs on the model's root and not on the hips; the bones alone move the surface.
    skinNode.parent = -1;
    skinNode.mesh = mesh;
    // In submesh order: skin for 0, eyes for 1.
    skinNode.materials = {body, eyes};
    skinNode.skinned = true;
    for (int b = 0; b < kBones; ++b) skinNode.bones.push_back(b);
    skinNode.rootBone = Hips;

    // Ragdoll bodies on the main bones; the head is the head-shot target.
    const std::string tag = L.role == "brute" ? "Special_Zombie" : L.role == "civilian" ? "" : "Zombie";
    const std::string headTag = L.role == "brute" ? "Special_Zombie" : L.role == "civilian" ? "" : "Zombie_Head";
    // Climbs to the root and puts each name in front, so the head becomes
    // Hips/Spine/Chest/Neck/Head.
    auto path = [&](int b) {
        std::string p;
        for (int i = b; i >= 0; i = parents[size_t(i)]) p = std::string(names[size_t(i)]) + (p.empty() ? "" : "/" + p);
        return p;
    };
    // The spine and neck have no ragdoll body, so they are passed over to reach the nearest bone
    // that has one.
    auto parentPath = [&](int b) {
        int p = parents[size_t(b)];
        while (p >= 0 && (p == Spine || p == Neck)) p = parents[size_t(p)];
        return p < 0 ? std::string() : path(p);
    };
    // Mass follows volume, so girth counts twice: B = 1.2 and H = 1.1 give 70 * 1.44 * 1.1, about
    // 111.
    const float mass = 70.0f * B * B * H;
    // Lays a capsule from a joint to its child, centred halfway and longer by one radius to cover
    // the joints. A thigh at H = 1 and B = 1 is 0.41 long and gets a height of about 0.49. The
    // offset can serve as a local centre because bones are unrotated in the bind pose, where the
    // limbs hang nearly along Y.
    auto capsuleBone = [&](int b, int child, float radius, float share, RagdollBone::Joint jt, float lo, float hi) {
        RagdollBone r;
        r.bone = path(b);
        r.parent = parentPath(b);
        r.shape = ColliderGeometry::Kind::Capsule;
        glm::vec3 d = J[size_t(child)] - J[size_t(b)];
        r.center = d * 0.5f;
        r.radius = radius;
        r.height = glm::length(d) + radius;
        r.axis = 1;
        r.mass = mass * share;
        r.tag = tag;
        r.joint = jt;
        r.lowLimit = lo;
        r.highLimit = hi;
        asset->ragdoll.push_back(r);
    };
    {
        // The hips come first and name no parent, which makes them the root body. Every later
        // entry names a parent that has already been added.
        RagdollBone r;
        r.bone = path(Hips);
        r.shape = ColliderGeometry::Kind::Box;
        r.center = {0, -0.02f * H, 0};
        r.size = {0.32f * B, 0.22f * H, 0.22f * B};
        r.mass = mass * 0.2f;
        r.tag = tag;
        asset->ragdoll.push_back(r);
        // Starts from defaults again, so no size, tag or limit of the previous body carries over.
        r = {};
        r.bone = path(Chest);
        r.parent = path(Hips);
        r.shape = ColliderGeometry::Kind::Box;
        r.center = (J[Neck] - J[Chest]) * 0.5f + glm::vec3(0, -0.05f * H, 0);
        r.size = {0.36f * B, 0.4f * H, 0.23f * B};
        r.mass = mass * 0.25f;
        r.tag = tag;
        r.lowLimit = -20;
        r.highLimit = 30;
        r.swing1 = 20;
        r.swing2 = 20;
        asset->ragdoll.push_back(r);
        r = {};
        r.bone = path(Head);
        r.parent = path(Chest);
        r.shape = ColliderGeometry::Kind::Sphere;
        // Matches the drawn skull, whose half height of 0.118 lies just inside this radius.
        r.center = {0, 0.1f * H, 0.015f * H};
        r.radius = 0.12f * H;
        r.mass = mass * 0.08f;
        r.tag = headTag;
        r.lowLimit = -40;
        r.highLimit = 25;
        r.swing1 = 30;
        r.swing2 = 30;
        asset->ragdoll.push_back(r);
    }
    for (int side = 0; side < 2; ++side) {
        int ua = side == 0 ? LUpperArm : RUpperArm;
        bool missing = (L.missingArm == 1 && side == 0) || (L.missingArm == 2 && side == 1);
        if (missing) {
            // Just the stump: the capsule is added at full length and then shrunk, with its centre
            // pulled up towards the shoulder. No forearm body is made.
            capsuleBone(ua, ua + 1, 0.05f * B, 0.02f, RagdollBone::Joint::Cone, -70, 70);
            asset->ragdoll.back().center *= 0.55f;
            asset->ragdoll.back().height *= 0.6f;
        } else {
            capsuleBone(ua, ua + 1, 0.05f * B, 0.03f, RagdollBone::Joint::Cone, -70, 70);
            capsuleBone(ua + 1, ua + 2, 0.045f * B, 0.02f, RagdollBone::Joint::Hinge, 0, 130);
            // Changes the forearm entry just added, so it must follow that call directly. Moving
            // the centre down to 0.6 and adding to the height lets the capsule cover the hand,
            // which has no body of its own.
            asset->ragdoll.back().center = (J[size_t(ua + 2)] - J[size_t(ua + 1)]) * 0.6f;
            asset->ragdoll.back().height += 0.1f * H;
        }
        int ul = side == 0 ? LUpperLeg : RUpperLeg;
        capsuleBone(ul, ul + 1, 0.08f * B, 0.1f, RagdollBone::Joint::Cone, -20, 70);
        // The knee's range runs from -130 to 0 and the elbow's from 0 to 130, so the two fold in
        // opposite directions.
        capsuleBone(ul + 1, ul + 2, 0.06f * B, 0.05f, RagdollBone::Joint::Hinge, -130, 0);
    }

    // An anchor above the head for the civilian's health bar.
    if (L.role == "civilian") {
        PartNode anchor;
        anchor.name = "HealthBarAnchor";
        anchor.parent = -1;
        // Uses the full height directly, as it is already the final one: a 1.8 m civilian gets the
        // anchor at 2.15. Added after the body node, it leaves the bone indices unchanged.
        anchor.position = {0, L.height + 0.35f, 0};
        asset->nodes.push_back(anchor);
    }

    // Runs last, when the nodes and ragdoll are complete.
    HumanoidClips::attach(*asset, L);
    return asset;
}

} // namespace gs::art
