/*
 * Builds the game's weapons and props in code, as model assets made of part nodes with meshes,
 * materials, colliders, lights and clips. Control enters through the registered builders, each
 * taking a model name and JSON settings. For a weapon, a recipe chosen by type fills a WeaponParts
 * with meshes and points, which are then turned into nodes under one root. The clips come last,
 * because the reload clip looks for a magazine node in the finished tree. Clips find their parts
 * by node name, so a rename has to be made in both places. Textures are fetched by name and shared
 * between models.
 */
#include "platform/art/PropBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <map>

#include "platform/art/ArtTextures.h"
#include "platform/art/MeshBuilder.h"
#include "platform/art/ProcTexture.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"

namespace gs::art {

namespace {
constexpr float kPi = 3.14159265f;
using V = glm::vec3;

// The props' textures have one recipe per name.
std::shared_ptr<Texture2D> tex(const std::string& name, const std::function<std::shared_ptr<Texture2D>()>& make) {
    // Two callers that use one name must pass the same recipe, since the name is what identifies
    // the texture.
    return ArtTextures::get(name, make);
}

// The door frame asks for "art_metal" by itself with the same 0.12 and 5; change both calls
// together.
std::shared_ptr<Texture2D> metalTex() {
    return tex("art_metal", [] { return ProcTexture::metal("art_metal", 0.12f, 5); });
}
std::shared_ptr<Texture2D> grimeTex() {
    return tex("art_arms", [] { return ProcTexture::grime("art_arms", 9, 0, 0.05f); });
}

const glm::vec4 kBlack = rgb(0.13f, 0.13f, 0.14f), kDark = rgb(0.26f, 0.26f, 0.28f), kSteel = rgb(0.45f, 0.46f, 0.48f),
                kWood = rgb(0.42f, 0.24f, 0.12f), kOlive = rgb(0.28f, 0.3f, 0.18f), kTan = rgb(0.55f, 0.48f, 0.34f),
                kRed = rgb(0.6f, 0.08f, 0.05f), kBrass = rgb(0.7f, 0.55f, 0.25f);

// The parent is an index into the asset's node list, with -1 for a root, so a parent's place in
// the list must be known when its children are made. Angles are in degrees. The parameter hides
// the function of the same name, hence the qualified call.
PartNode node(const std::string& name, int parent, V pos = V(0), V euler = V(0)) {
    PartNode n;
    n.name = name;
    n.parent = parent;
    n.position = pos;
    n.rotation = gs::art::euler(euler);
    return n;
}

// Along +Z: a cylinder from z0 to z1 at (x, y).
void tubeZ(MeshBuilder& mb, float x, float y, float z0, float z1, float r, int seg = 10) {
    mb.cylinder({x, y, z0}, {x, y, z1}, r, seg, true);
}

// A box along +Z with its four long edges chamfered by `bevel`: receivers, slides and handguards
// read as machined metal rather than as crates.
void bevelBoxZ(MeshBuilder& mb, V c, V size, float bevel) {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f, z0 = c.z - size.z * 0.5f, z1 = c.z + size.z * 0.5f;
    // Keeps the cut below the smaller half side, so that opposite chamfers can't meet or cross.
    // With a 0.024 by 0.014 section the limit is 0.007 * 0.9 = 0.0063: a bevel of 0.005 passes
    // unchanged, one of 0.01 would be cut to 0.0063.
    const float b = std::min(bevel, std::min(hx, hy) * 0.9f);
    // the cross-section, counter-clockwise seen from +Z
    const glm::vec2 o[8] = {{hx - b, -hy}, {hx, -hy + b}, {hx, hy - b},   {hx - b, hy},
                            {-hx + b, hy}, {-hx, hy - b}, {-hx, -hy + b}, {-hx + b, -hy}};
    auto at = [&](glm::vec2 q, float z) { return V(c.x + q.x, c.y + q.y, z); };
    // One quad for each side of the outline; the modulo closes the ring from corner 7 back to
    // corner 0. Going p to q at the back and returning at the front makes the sides face outwards,
    // which relies on the counter-clockwise order of the corners.
    for (int k = 0; k < 8; ++k) {
        glm::vec2 p = o[k], q = o[(k + 1) % 8];
        mb.face(at(p, z0), at(q, z0), at(q, z1), at(p, z1), {glm::length(q - p), size.z});
    }
    // The octagon splits into a bottom trapezoid, a middle rectangle and a top trapezoid, since
    // faces are given as quads. The z1 end uses the corners in outline order and the z0 end in
    // reverse, so that the two caps face opposite ways.
    const glm::vec2 caps[3][4] = {{o[7], o[0], o[1], o[6]}, {o[6], o[1], o[2], o[5]}, {o[5], o[2], o[3], o[4]}};
    for (const auto& f : caps) {
        mb.face(at(f[0], z1), at(f[1], z1), at(f[2], z1), at(f[3], z1));
        mb.face(at(f[3], z0), at(f[2], z0), at(f[1], z0), at(f[0], z0));
    }
}

// The player's arms reaching from below the view to two grips (right hand, left hand), in the
// weapon's space. A dark jacket sleeve, a glove.
void arms(MeshBuilder& mb, V right, V left, bool leftToo = true) {
    // The whole arm is derived from the hand's position, with side 1 for the right arm and -1 for
    // the mirrored left. A rifle's right grip at (0, -0.1, -0.05) puts the elbow at (0.1, -0.32,
    // -0.37) and the shoulder at (0.15, -0.42, -0.67). Moving a grip therefore moves its arm along
    // with it.
    auto arm = [&](V hand, float side) {
        V elbow = hand + V(0.1f * side, -0.22f, -0.32f);
        V shoulder = elbow + V(0.05f * side, -0.1f, -0.3f);
        mb.color(rgb(0.2f, 0.22f, 0.2f));
        mb.loft(shoulder, elbow, 3, 10, [](float t) { return glm::vec2(0.055f - 0.005f * t, 0.05f); });
        // The forearm stops 0.05 short of the hand's centre, measured along the arm, and has
        // narrowed to 0.035 by 0.033 there.
        mb.loft(elbow, hand - glm::normalize(hand - elbow) * 0.05f, 4, 10,
                [](float t) { return glm::vec2(0.05f - 0.015f * t, 0.045f - 0.012f * t); });
        mb.color(rgb(0.25f, 0.22f, 0.2f));
        // The cuff runs from 0.06 to 0.035 before the hand, so it overlaps the end of the sleeve;
        // at 0.04 by 0.036 it is wider than the sleeve and covers its open end.
        mb.loft(hand - glm::normalize(hand - elbow) * 0.06f, hand - glm::normalize(hand - elbow) * 0.035f, 1, 10,
                [](float) { return glm::vec2(0.04f, 0.036f); });
        mb.color(rgb(0.12f, 0.11f, 0.1f)); // glove
        mb.push(glm::translate(glm::mat4(1.0f), hand));
        mb.deformedSphere(5, 8, [](const V& d) { return d * V(0.04f, 0.035f, 0.05f); });
        mb.pop();
        mb.color(glm::vec4(1));
    };
    arm(right, 1);
    // One-handed weapons skip this arm, so their leftGrip can keep its default value.
    if (leftToo) arm(left, -1);
}

// What a weapon recipe fills in and buildWeapon turns into nodes. Positions are in the weapon's
// space, with the barrel pointing along +Z. A recipe that fills the spinner or the magazine must
// also set the matching flag, or that mesh gets no node and doesn't appear.
struct WeaponParts {
    MeshBuilder gun;
    MeshBuilder arms;
    // The recipes for guns and the torch put this a little beyond the front end of their mesh, by
    // 0.005 to 0.02, so lengthening a barrel means moving it too.
    V muzzle{0, 0, 0.5f};
    // Read for the flamethrower only; it places both the flame point and the pilot light.
    V flame{0};
    V rightGrip{0, -0.06f, 0}, leftGrip{0, -0.03f, 0.25f};
    bool twoHands = true;
    // Further named points, each of which becomes an empty node under the weapon's root.
    std::vector<std::pair<std::string, V>> extraPoints;
    // Must be modelled around its own Z axis, because the fire clip turns the whole node about Z.
    MeshBuilder spinner; // minigun barrels
    bool hasSpinner = false;
    MeshBuilder magazine; // a part of its own, so that a reload can take it out and put it back
    bool hasMagazine = false;
    // The magazine's mesh is built around its own origin and its node is placed here, so the
    // reload clip can move it without touching the gun's mesh.
    V magazineAt{0};
    bool light = false;
};

// Fills the gun mesh from the receiver outwards, with the magazine in a builder of its own.
// Neighbouring tubes overlap in z, for instance the handguard to 0.39 and the barrel from 0.38, so
// that no gap shows at the joints.
void rifle(WeaponParts& w) {
    auto& m = w.gun;
    // Seen from behind and above in the hand, flat slabs read as crates: the receiver's edges
    // are cut deep, the rail is a narrow chamfered strip and the handguard is round.
    m.color(kDark);
    bevelBoxZ(m, {0, 0, 0.05f}, {0.055f, 0.08f, 0.34f}, 0.02f); // receiver
    m.color(kBlack);
    bevelBoxZ(m, {0, 0.046f, 0.05f}, {0.024f, 0.014f, 0.3f}, 0.005f); // rail
    m.box({0, 0.07f, -0.04f}, {0.02f, 0.03f, 0.04f});                 // rear sight
    m.box({0, 0.065f, 0.36f}, {0.01f, 0.04f, 0.015f});                // front sight post
    m.color(kOlive);
    tubeZ(m, 0, -0.005f, 0.21f, 0.39f, 0.032f, 12); // handguard
    m.color(kBlack);
    tubeZ(m, 0, 0.005f, 0.38f, 0.56f, 0.011f);    // barrel
    tubeZ(m, 0, 0.005f, 0.52f, 0.58f, 0.016f, 8); // flash hider
    w.magazine.color(kDark);
    // The forward lean is baked into the mesh, so the node itself is unrotated at rest and zero
    // rotation keys in the reload clip leave the magazine leaning correctly.
    w.magazine.push(trs({0, 0, 0}, {-12, 0, 0}));
    w.magazine.taperedBox({0, 0, 0}, {0.03f, 0.13f, 0.06f}, {1, 1.1f}, {0, 0.01f});
    w.magazine.pop();
    w.hasMagazine = true;
    w.magazineAt = {0, -0.1f, 0.1f};
    m.color(kBlack);
    m.push(trs({0, -0.08f, -0.06f}, {18, 0, 0}));
    m.box({0, 0, 0}, {0.035f, 0.1f, 0.045f}); // pistol grip
    m.pop();
    m.color(kOlive);
    m.taperedBox({0, -0.01f, -0.22f}, {0.045f, 0.09f, 0.18f}, {1, 1}, {0, 0.0f}); // stock
    m.color(kBlack);
    m.box({0, -0.01f, -0.315f}, {0.05f, 0.11f, 0.02f}); // butt pad
    // The flash hider ends at z 0.58, so this is 0.01 in front of it.
    w.muzzle = {0, 0.005f, 0.59f};
    w.rightGrip = {0, -0.1f, -0.05f};
    w.leftGrip = {0, -0.04f, 0.3f};
}

// Draws one pistol shifted sideways by x; every part has to include x, or it would stay in the
// middle when the pair is built.
void pistol(MeshBuilder& m, float x) {
    m.color(kDark);
    bevelBoxZ(m, {x, 0.02f, 0.06f}, {0.03f, 0.035f, 0.19f}, 0.006f); // slide
    m.color(kBlack);
    m.box({x, -0.005f, 0.05f}, {0.028f, 0.02f, 0.15f});
    m.push(trs({x, -0.06f, -0.01f}, {15, 0, 0}));
    m.box({0, 0, 0}, {0.03f, 0.1f, 0.045f});
    m.pop();
    // The slide reaches z 0.06 + 0.095 = 0.155, so only the last 0.005 of this tube shows as the
    // barrel's mouth.
    tubeZ(m, x, 0.02f, 0.15f, 0.16f, 0.007f, 6);
    m.color(kSteel);
    m.box({x, 0.042f, 0.14f}, {0.005f, 0.01f, 0.01f});
}

// The sideways shift of 0.12 appears in the meshes, both muzzles and both grips, and has to stay
// the same in all of them. There is no magazine part, so the reload only tilts the pair.
void pistols(WeaponParts& w) {
    pistol(w.gun, 0.12f);
    pistol(w.gun, -0.12f);
    w.muzzle = {0.12f, 0.02f, 0.17f};
    // The right pistol uses the ordinary Muzzle node; the left one needs a second point under its
    // own name.
    w.extraPoints.push_back({"MuzzleLeft", {-0.12f, 0.02f, 0.17f}});
    w.rightGrip = {0.12f, -0.07f, -0.02f};
    w.leftGrip = {-0.12f, -0.07f, -0.02f};
}

void sniper(WeaponParts& w) {
    auto& m = w.gun;
    m.color(kDark);
    bevelBoxZ(m, {0, 0, 0.05f}, {0.05f, 0.07f, 0.3f}, 0.012f); // receiver
    m.color(kBlack);
    tubeZ(m, 0, 0.005f, 0.2f, 0.85f, 0.012f);
    tubeZ(m, 0, 0.005f, 0.8f, 0.88f, 0.02f, 8); // brake
    // scope
    tubeZ(m, 0, 0.085f, -0.05f, 0.22f, 0.022f, 12);
    // The wider ends of the scope overlap its tube, here from 0.18 to 0.22, so the pieces read as
    // one body.
    tubeZ(m, 0, 0.085f, 0.18f, 0.25f, 0.03f, 12);
    tubeZ(m, 0, 0.085f, -0.09f, -0.03f, 0.027f, 12);
    m.box({0, 0.05f, 0.05f}, {0.02f, 0.03f, 0.02f});
    m.box({0, 0.05f, 0.15f}, {0.02f, 0.03f, 0.02f});
    m.color(kSteel);
    // The bolt handle is built along +Y and turned -90 degrees about Z, which points it out to the
    // +X side, from x 0.04 to 0.09.
    m.push(trs({0.04f, 0.02f, -0.02f}, {0, 0, -90}));
    m.cylinder({0, 0, 0}, {0, 0.05f, 0}, 0.006f, 6);
    m.pop();
    m.color(kTan);
    m.taperedBox({0, -0.015f, 0.3f}, {0.055f, 0.06f, 0.25f}, {0.9f, 1}, {0, 0});
    m.taperedBox({0, -0.03f, -0.24f}, {0.045f, 0.12f, 0.26f}, {1, 0.9f}, {0, 0.02f});
    w.magazine.color(kBlack);
    w.magazine.box({0, 0, 0}, {0.03f, 0.06f, 0.05f});
    w.hasMagazine = true;
    w.magazineAt = {0, -0.08f, 0.04f};
    w.muzzle = {0, 0.005f, 0.9f};
    w.rightGrip = {0, -0.08f, -0.08f};
    w.leftGrip = {0, -0.04f, 0.32f};
}

// The barrel and the tube beneath it are separate cylinders, and the wooden pump encloses only the
// lower one. With no magazine part, reloading moves the gun as a whole.
void shotgun(WeaponParts& w) {
    auto& m = w.gun;
    m.color(kDark);
    bevelBoxZ(m, {0, 0, 0.02f}, {0.055f, 0.075f, 0.24f}, 0.02f); // receiver, edges cut deep
    m.color(kBlack);
    tubeZ(m, 0, 0.02f, 0.12f, 0.7f, 0.016f);
    tubeZ(m, 0, -0.018f, 0.12f, 0.6f, 0.014f);
    m.box({0, 0.045f, 0.68f}, {0.008f, 0.012f, 0.01f});
    m.color(kWood);
    tubeZ(m, 0, -0.022f, 0.3f, 0.46f, 0.027f, 12); // pump, round about the magazine tube
    m.taperedBox({0, -0.03f, -0.22f}, {0.045f, 0.11f, 0.26f}, {1, 1}, {0, 0.02f});
    m.push(trs({0, -0.06f, -0.06f}, {25, 0, 0}));
    m.box({0, 0, 0}, {0.035f, 0.08f, 0.05f});
    m.pop();
    w.muzzle = {0, 0.02f, 0.71f};
    w.rightGrip = {0, -0.08f, -0.07f};
    w.leftGrip = {0, -0.04f, 0.38f};
}

void flamethrower(WeaponParts& w) {
    auto& m = w.gun;
    m.color(kRed);
    tubeZ(m, 0.08f, -0.04f, -0.25f, 0.15f, 0.05f, 12); // fuel tanks
    tubeZ(m, 0.08f, 0.06f, -0.2f, 0.12f, 0.04f, 12);
    m.color(kBrass);
    tubeZ(m, 0.08f, 0.06f, 0.12f, 0.16f, 0.015f, 6);
    m.color(kDark);
    m.box({0, 0, 0.05f}, {0.06f, 0.07f, 0.3f});
    m.color(kBlack);
    tubeZ(m, 0, 0.0f, 0.2f, 0.62f, 0.022f);
    m.color(kSteel);
    tubeZ(m, 0, 0.0f, 0.55f, 0.66f, 0.03f, 10);   // nozzle
    tubeZ(m, 0, -0.045f, 0.3f, 0.62f, 0.007f, 6); // igniter line
    m.color(kBlack);
    m.push(trs({0, -0.08f, -0.02f}, {15, 0, 0}));
    m.box({0, 0, 0}, {0.035f, 0.1f, 0.045f});
    m.pop();
    m.box({0, -0.06f, 0.3f}, {0.03f, 0.08f, 0.04f}); // front grip
    w.muzzle = {0, 0, 0.67f};
    // Slightly ahead of the muzzle. The pilot light is placed 0.04 below this point, close to the
    // igniter line at y -0.045.
    w.flame = {0, 0, 0.68f};
    w.rightGrip = {0, -0.1f, -0.02f};
    w.leftGrip = {0, -0.09f, 0.3f};
    w.light = true;
}

void minigun(WeaponParts& w) {
    auto& m = w.gun;
    m.color(kDark);
    tubeZ(m, 0, 0, -0.25f, 0.1f, 0.07f, 14); // motor housing
    m.color(kBlack);
    m.box({0, 0.1f, -0.05f}, {0.03f, 0.06f, 0.2f}); // carry handle
    m.box({0, -0.1f, -0.15f}, {0.04f, 0.1f, 0.05f});
    m.color(kOlive);
    m.box({0.09f, -0.05f, -0.1f}, {0.08f, 0.12f, 0.18f}); // ammo box
    m.color(kBrass);
    m.box({0.06f, -0.01f, 0.0f}, {0.02f, 0.02f, 0.12f}); // belt
    // The barrels go into their own builder, starting at z 0, because their node is set at z 0.1,
    // where the motor housing ends.
    auto& s = w.spinner;
    s.color(kBlack);
    for (int i = 0; i < 6; ++i) {
        // Six barrels at steps of 60 degrees on a circle of radius 0.035. Neighbours are then also
        // 0.035 apart, which leaves 0.013 between tubes of radius 0.011.
        float a = 2 * kPi * float(i) / 6;
        tubeZ(s, std::cos(a) * 0.035f, std::sin(a) * 0.035f, 0.0f, 0.55f, 0.011f, 6);
    }
    s.color(kDark);
    // The two discs have radius 0.055, more than the 0.035 + 0.011 = 0.046 the barrels reach, so
    // they clasp the whole bundle.
    tubeZ(s, 0, 0, 0.05f, 0.08f, 0.055f, 12);
    tubeZ(s, 0, 0, 0.45f, 0.48f, 0.055f, 12);
    w.hasSpinner = true;
    // Counts the node's offset: 0.1 plus the barrel length of 0.55 ends at 0.65, and the muzzle is
    // 0.01 beyond.
    w.muzzle = {0, 0, 0.66f};
    w.rightGrip = {0, -0.12f, -0.15f};
    w.leftGrip = {0, 0.11f, -0.05f};
}

void rocketLauncher(WeaponParts& w) {
    auto& m = w.gun;
    m.color(kOlive);
    tubeZ(m, 0, 0.02f, -0.5f, 0.5f, 0.055f, 14);
    m.color(kDark);
    tubeZ(m, 0, 0.02f, 0.45f, 0.55f, 0.065f, 14);
    tubeZ(m, 0, 0.02f, -0.55f, -0.45f, 0.068f, 14);
    m.color(kBlack);
    m.box({0, -0.07f, -0.05f}, {0.035f, 0.1f, 0.05f});
    m.box({0, -0.07f, 0.2f}, {0.035f, 0.09f, 0.045f});
    m.box({-0.07f, 0.06f, 0.05f}, {0.03f, 0.06f, 0.1f}); // sight
    // warhead peeking out
    m.color(kOlive * 0.7f);
    // A lathe profile lists radius and height about +Y; turning it 90 degrees about X lays it
    // along +Z. The warhead's tip comes to 0.55 + 0.16 = 0.71, just behind the muzzle at 0.72.
    m.push(trs({0, 0.02f, 0.55f}, {90, 0, 0}));
    m.lathe({{0.04f, 0}, {0.045f, 0.04f}, {0.03f, 0.12f}, {0.0f, 0.16f}}, 10);
    m.pop();
    w.muzzle = {0, 0.02f, 0.72f};
    w.rightGrip = {0, -0.1f, -0.05f};
    w.leftGrip = {0, -0.1f, 0.2f};
}

void slugger(WeaponParts& w) {
    // A heavy single-barrel slug cannon with a drum.
    auto& m = w.gun;
    m.color(kSteel * 0.8f);
    m.box({0, 0.01f, 0.02f}, {0.05f, 0.07f, 0.14f});
    m.color(kDark);
    tubeZ(m, 0, 0.03f, 0.06f, 0.34f, 0.024f, 12);
    m.color(kSteel);
    tubeZ(m, 0, 0.03f, 0.3f, 0.36f, 0.03f, 10);
    m.color(kBrass * 0.8f);
    // Sits behind and around the start of the barrel, on a lower axis than the barrel's 0.03, so
    // that its round edge shows beneath.
    tubeZ(m, 0, 0.0f, -0.02f, 0.08f, 0.045f, 8); // drum
    m.color(kWood);
    m.push(trs({0, -0.07f, -0.05f}, {20, 0, 0}));
    m.taperedBox({0, 0, 0}, {0.04f, 0.12f, 0.06f}, {1, 1.2f}, {0, 0.005f});
    m.pop();
    w.muzzle = {0, 0.03f, 0.37f};
    w.rightGrip = {0, -0.09f, -0.07f};
    w.twoHands = false;
}

void torch(WeaponParts& w) {
    auto& m = w.gun;
    m.color(kBlack);
    // Once turned and shifted, the profile's heights of -0.25 to 0.12 become z -0.15 to 0.22,
    // which is where the lens starts.
    m.push(trs({0, 0, 0.1f}, {90, 0, 0}));
    m.lathe({{0.022f, -0.25f}, {0.024f, -0.24f}, {0.024f, 0.0f}, {0.03f, 0.04f}, {0.04f, 0.09f}, {0.042f, 0.12f}}, 12, true);
    m.pop();
    m.color(kSteel);
    // Five grip rings, each 0.01 long and 0.03 apart, from z -0.1 to 0.03. Their radius of 0.026
    // is just above the body's 0.024, so they stand out as ridges.
    for (int i = 0; i < 5; ++i) tubeZ(m, 0, 0, -0.1f + 0.03f * float(i), -0.09f + 0.03f * float(i), 0.026f, 10);
    m.color(rgb(1.0f, 0.95f, 0.8f));
    tubeZ(m, 0, 0, 0.22f, 0.225f, 0.036f, 12); // lens
    w.muzzle = {0, 0, 0.23f};
    w.rightGrip = {0, 0, -0.05f};
    w.twoHands = false;
    w.light = true;
}

// Makes a clip that moves the root node "Weapon", and with it the gun, arms and points below it.
// Each key is a time in seconds, a rotation in degrees and an offset. A given spinBone also makes
// one full turn over the clip's length.
ClipData weaponClip(const std::string& name, float len, bool loop, const std::vector<std::tuple<float, V, V>>& keys,
                    const std::string& spinBone = {}) {
    ClipWriter cw(name, len, loop);
    for (auto& [t, rot, off] : keys) cw.keyPos("Weapon", t, rot, off);
    // Five keys at 0, -90, -180, -270 and -360 degrees. The end matches the start, so a loop shows
    // no jump; the quarter steps are needed because 0 and -360 alone are the same orientation and
    // would not describe a turn.
    if (!spinBone.empty())
        for (int i = 0; i <= 4; ++i) cw.key(spinBone, len * float(i) / 4.0f, {0, 0, -90.0f * float(i)});
    return cw.done();
}

} // namespace

// Adds the clips for one weapon type and sets the default. The nodes must already be in the asset,
// since the magazine's motion is added only if its node is found. All types get ready, hide and
// idle; the torch and the grenade then add their own moves and return, while the guns go on to
// fire and reload.
void PropBuilder::weaponClips(ModelAsset& a, const std::string& type) {
    auto add = [&](ClipData c) {
        // The name is copied out first, because the clip is moved from in the statement that
        // stores it.
        std::string n = c.name;
        a.clips[n] = std::make_shared<const ClipData>(std::move(c));
    };
    // The put-away pose, muzzle down and the weapon below the view. Ready starts from it and hide
    // ends in it, so the two join up.
    V down{30, 0, 0}, lowered{0, -0.35f, -0.1f};
    // The torch's clips carry its name, as the torch asks for them ("torch_swing_1"); the guns'
    // are the plain names every shooter asks for.
    const std::string pre = type == "torch" ? "torch_" : "";
    add(weaponClip(pre + "ready", 0.5f, false,
                   {{0, down, lowered}, {0.35f, {-4, 0, 0}, {0, 0.01f, 0}}, {0.5f, {0, 0, 0}, {0, 0, 0}}}));
    add(weaponClip(pre + "hide", 0.4f, false, {{0, {0, 0, 0}, {0, 0, 0}}, {0.4f, down, lowered}}));
    // The first and last keys are equal, so the loop closes without a jump.
    add(weaponClip(pre + "idle", 2.0f, true,
                   {{0, {0, 0, 0}, {0, 0, 0}}, {1.0f, {0.8f, 0.5f, 0}, {0, -0.006f, 0}}, {2.0f, {0, 0, 0}, {0, 0, 0}}}));
    if (type == "torch") {
        // Each swing draws back, strikes and comes back to zero, so that another swing or the idle
        // can follow from the same pose.
        add(weaponClip("torch_swing_1", 0.6f, false,
                       {{0, {0, 0, 0}, {0, 0, 0}},
                        {0.15f, {-20, 30, 10}, {0.1f, 0.08f, -0.05f}},
                        {0.32f, {30, -50, -20}, {-0.15f, -0.05f, 0.15f}},
                        {0.6f, {0, 0, 0}, {0, 0, 0}}}));
        add(weaponClip("torch_swing_2", 0.6f, false,
                       {{0, {0, 0, 0}, {0, 0, 0}},
                        {0.15f, {-35, -20, 0}, {-0.05f, 0.12f, -0.05f}},
                        {0.32f, {45, 10, 0}, {0.02f, -0.1f, 0.15f}},
                        {0.6f, {0, 0, 0}, {0, 0, 0}}}));
        add(weaponClip("torch_swing_3", 0.7f, false,
                       {{0, {0, 0, 0}, {0, 0, 0}},
                        {0.2f, {0, 0, 0}, {0, 0, -0.12f}},
                        {0.35f, {-5, 0, 0}, {0, 0.02f, 0.22f}},
                        {0.7f, {0, 0, 0}, {0, 0, 0}}}));
        a.defaultClip = "torch_idle";
        return;
    }
    if (type == "grenade") {
        // Unlike the torch's swings this doesn't come back to rest: it starts with the hand low,
        // draws back by 0.3 s, is fully forward at 0.5 s and ends lowered out of view.
        add(weaponClip("throwAnim", 0.9f, false,
                       {{0, {20, 0, 0}, {0, -0.3f, -0.1f}},
                        {0.3f, {-60, 10, 0}, {0.05f, 0.15f, -0.2f}},
                        {0.5f, {40, -10, 0}, {-0.02f, -0.05f, 0.25f}},
                        {0.9f, {30, 0, 0}, {0, -0.35f, 0}}}));
        a.defaultClip = "throwAnim";
        return;
    }
    // Recoil by type: kick is how far the muzzle rises in degrees, back how far the gun slides
    // towards the viewer, len the clip's length in seconds. Types not named fall through to the
    // last value, so a rifle gets 4, 0.025 and 0.12, while a slugger differs from it only in its
    // slide of 0.06.
    float kick = type == "sniper" || type == "shotgun" ? 10.0f : type == "rocket" ? 6.0f : type == "minigun" ? 1.0f : 4.0f;
    float back = type == "sniper" || type == "shotgun" || type == "slugger" ? 0.06f : 0.025f;
    float len = type == "sniper" ? 0.9f : type == "shotgun" ? 0.8f : type == "minigun" ? 0.1f : type == "rocket" ? 0.8f : 0.12f;
    // The recoil peaks a fifth of the way in and takes the rest to settle: at 0.16 s of 0.8 for
    // the shotgun, 0.024 s of 0.12 for the rifle. Only the minigun's clip loops, and its barrels
    // make one turn in each 0.1 s pass.
    add(weaponClip("fire", len, type == "minigun",
                   {{0, {0, 0, 0}, {0, 0, 0}}, {len * 0.2f, {-kick, 0, 0}, {0, 0.005f, -back}}, {len, {0, 0, 0}, {0, 0, 0}}},
                   type == "minigun" ? "Barrels" : ""));
    // The gun rolls onto its side and comes up and in, so the magazine change happens in view.
    ClipData reload = weaponClip("reload", 1.6f, false,
                                 {{0, {0, 0, 0}, {0, 0, 0}},
                                  {0.3f, {-8, 10, 35}, {-0.05f, 0.06f, -0.04f}},
                                  {0.8f, {-10, 12, 40}, {-0.06f, 0.07f, -0.05f}},
                                  {1.1f, {-5, 8, 30}, {-0.04f, 0.05f, -0.03f}},
                                  {1.6f, {0, 0, 0}, {0, 0, 0}}});
    // A negative index means that there is no such node; of the recipes here only the rifle and
    // the sniper have one.
    if (a.find("Magazine") >= 0) {
        // The magazine drops out while the gun is tilted, and a fresh one goes in.
        ClipWriter mag("reload", 1.6f, false);
        // Follows the gun's own keys: still until the tilt is reached at 0.3 s, out and down by
        // 0.55 s, rising again at 0.8 s and seated at 1.05 s, before the gun levels out by 1.6 s.
        // Change these times together with the gun's.
        mag.keyPos("Magazine", 0.0f, {0, 0, 0}, {0, 0, 0})
            .keyPos("Magazine", 0.3f, {0, 0, 0}, {0, 0, 0})
            .keyPos("Magazine", 0.55f, {-20, 0, 0}, {0, -0.3f, -0.05f})
            .keyPos("Magazine", 0.8f, {-10, 0, 0}, {0, -0.22f, 0})
            .keyPos("Magazine", 1.05f, {0, 0, 0}, {0, 0, 0})
            .keyPos("Magazine", 1.6f, {0, 0, 0}, {0, 0, 0});
        ClipData moves = mag.done();
        // The magazine's tracks join the gun's clip, so that playing "reload" moves both. This has
        // to happen before the clip is handed over below.
        for (ClipTrack& t : moves.tracks) reload.tracks.push_back(std::move(t));
    }
    add(std::move(reload));
    a.defaultClip = "idle";
}

// Gives the root node's position by weapon type. The pistols are centred at x 0 because their
// meshes already stand 0.12 to either side; the others are shifted right.
glm::vec3 PropBuilder::holdPosition(const std::string& type) {
    // Framed for the weapon camera's narrow view (32 degrees high): the gun sits low and to the
    // right, in view, with its muzzle short of the middle.
    if (type == "pistols") return V(0, -0.13f, 0.42f);
    if (type == "torch") return V(0.15f, -0.11f, 0.4f);
    if (type == "minigun" || type == "rocket") return V(0.17f, -0.16f, 0.5f);
    if (type == "grenade") return V(0.15f, -0.13f, 0.4f);
    return V(0.15f, -0.12f, 0.5f);
}

// Turned in a little so that the muzzle points at the middle of the view.
glm::quat PropBuilder::holdRotation(const std::string& type) { return gs::art::euler({0, type == "pistols" ? 0.0f : -3.0f, 0}); }

namespace {

// Picks the recipe from the "type" setting, with rifle when it is absent, and throws on an unknown
// type before any asset is made. The arms are built after the recipe, because they are derived
// from its grips.
std::shared_ptr<ModelAsset> buildWeapon(const std::string& name, const nlohmann::json& d) {
    std::string type = d.value("type", std::string("rifle"));
    WeaponParts w;
    if (type == "rifle")
        rifle(w);
    else if (type == "pistols")
        pistols(w);
    else if (type == "sniper")
        sniper(w);
    else if (type == "shotgun")
        shotgun(w);
    else if (type == "flamethrower")
        flamethrower(w);
    else if (type == "minigun")
        minigun(w);
    else if (type == "rocket")
        rocketLauncher(w);
    else if (type == "slugger")
        slugger(w);
    else if (type == "torch")
        torch(w);
    else if (type == "grenade") {
        w.rightGrip = {0, 0, 0};
        w.twoHands = false;
        w.gun.color(kOlive);
        w.gun.push(trs({0, 0.03f, 0.04f}, {0, 0, 0}));
        w.gun.deformedSphere(6, 10, [](const V& dd) {
            // Only the positive half of the sine counts, so ribs swell outwards by up to 6 percent
            // and the surface between them keeps its shape. At dd.y 0.13 the sine is about 1 and
            // the factor about 1.06.
            float rib = 1.0f + 0.06f * std::max(0.0f, std::sin(dd.y * 12.0f));
            return dd * V(0.03f, 0.04f, 0.03f) * rib;
        });
        w.gun.pop();
    } else
        throw std::runtime_error("unknown weapon type " + type);
    arms(w.arms, w.rightGrip, w.leftGrip, w.twoHands);

    auto a = std::make_shared<ModelAsset>();
    a->kind = "weapon";
    // The view model sits in front of the weapon camera: x right, y down a little, z ahead.
    // turned in a little so that the muzzle points at the middle of the view
    a->nodes.push_back(node("Weapon", -1, PropBuilder::holdPosition(type)));
    // The root was pushed first and so has index 0, which the nodes below name as their parent.
    // Nothing may be inserted before it.
    a->nodes.back().rotation = PropBuilder::holdRotation(type);
    PartNode gun = node("Gun", 0);
    gun.mesh = w.gun.build(name + "_Gun");
    gun.materials = {PropBuilder::material(name + "_Gun", metalTex(), 0.55f)};
    a->nodes.push_back(gun);
    PartNode arm = node("Arms", 0);
    arm.mesh = w.arms.build(name + "_Arms");
    arm.materials = {PropBuilder::material("Arms", grimeTex(), 0.1f)};
    a->nodes.push_back(arm);
    if (w.hasSpinner) {
        // Moved forward to the front of the motor housing; the fire clip looks for the node by
        // this name.
        PartNode sp = node("Barrels", 0, {0, 0, 0.1f});
        sp.mesh = w.spinner.build(name + "_Barrels");
        // Shares the gun's material rather than making another; the gun node was pushed as a copy,
        // so it can still be read here.
        sp.materials = gun.materials;
        a->nodes.push_back(sp);
    }
    if (w.hasMagazine) {
        PartNode mag = node("Magazine", 0, w.magazineAt);
        mag.mesh = w.magazine.build(name + "_Magazine");
        mag.materials = gun.materials;
        a->nodes.push_back(mag);
    }
    // Made for every type. The grenade's recipe doesn't set it, so there it stays at the default
    // (0, 0, 0.5).
    a->nodes.push_back(node("Muzzle", 0, w.muzzle));
    if (type == "flamethrower") {
        a->nodes.push_back(node("FlamePoint", 0, w.flame));
        PartNode pilot = node("PilotLight", 0, w.flame + V(0, -0.04f, 0));
        pilot.hasLight = true;
        pilot.light = {2, rgb(1.0f, 0.55f, 0.2f), 0.6f, 1.5f, 30};
        a->nodes.push_back(pilot);
    }
    if (type == "torch") {
        PartNode beam = node("Beam", 0, w.muzzle);
        beam.hasLight = true;
        beam.light = {0, rgb(1.0f, 0.95f, 0.82f), 2.5f, 25.0f, 45.0f};
        a->nodes.push_back(beam);
    }
    for (auto& [n, p] : w.extraPoints) a->nodes.push_back(node(n, 0, p));
    // Has to come after the nodes, as it searches them for the magazine.
    PropBuilder::weaponClips(*a, type);
    return a;
}

// The body is a single lathed outline, running from the centre of the base, up the side and in to
// the centre of the lid. The JSON settings aren't used.
std::shared_ptr<ModelAsset> buildBarrel(const std::string& name, const nlohmann::json&) {
    MeshBuilder m;
    std::vector<glm::vec2> prof;
    const float r = 0.3f, h = 0.9f;
    prof.push_back({0.0f, 0.0f});
    prof.push_back({r - 0.02f, 0.0f});
    // Each height adds a rib that swells by 0.012 and returns to the plain radius 0.02 above and
    // below. The outer two fit the ends exactly: 0.02 - 0.02 = 0 and 0.88 + 0.02 = 0.9, the
    // barrel's height.
    for (float y : {0.02f, 0.2f, 0.45f, 0.7f, 0.88f}) {
        prof.push_back({r, y - 0.02f});
        prof.push_back({r + 0.012f, y});
        prof.push_back({r, y + 0.02f});
    }
    prof.push_back({r - 0.02f, h});
    // Drops the lid 0.01 below the rim, so the edge stands up around it; the caps start at this
    // same height.
    prof.push_back({r - 0.03f, h - 0.01f});
    prof.push_back({0.0f, h - 0.01f});
    m.lathe(prof, 20, false, 1.0f);
    // lid details: bung caps
    m.color(rgb(0.3f, 0.3f, 0.3f));
    m.cylinder({0.15f, h - 0.01f, 0.0f}, {0.15f, h + 0.01f, 0.0f}, 0.035f, 8);
    m.cylinder({-0.15f, h - 0.01f, 0.05f}, {-0.15f, h + 0.008f, 0.05f}, 0.02f, 8);
    auto a = std::make_shared<ModelAsset>();
    a->kind = "prop";
    PartNode n = node("Mesh", -1);
    n.mesh = m.build(name);
    auto t = tex("art_hazard", [] { return ProcTexture::hazard("art_hazard"); });
    auto mat = PropBuilder::material(name, t, 0.45f);
    mat->mainTextureScale = {1, 1.0f / h};
    n.materials = {mat};
    a->nodes.push_back(n);
    return a;
}

// Builds a frame and a row of planks that are each a root node with its own collider and mass, so
// they can move independently of the frame and of one another. The plank count, width and height
// come from the settings.
std::shared_ptr<ModelAsset> buildDoor(const std::string& name, const nlohmann::json& d) {
    const int planks = d.value("planks", 5);
    const float W = d.value("width", 2.0f), H = d.value("height", 2.4f);
    auto a = std::make_shared<ModelAsset>();
    a->kind = "prop";
    auto wood = tex("art_door_wood", [] { return ProcTexture::planks("art_door_wood", rgb(0.55f, 0.38f, 0.24f), 7); });
    auto mat = PropBuilder::material(name, wood, 0.1f);
    MeshBuilder frame;
    frame.color(rgb(0.35f, 0.3f, 0.28f));
    // The posts stand outside the opening, which keeps its full width. For a width of 2 each is
    // centred at 1.1 and covers 1.0 to 1.2; the lintel is 2.4 wide and reaches their outer edges.
    frame.box({-W / 2 - 0.1f, H / 2, 0}, {0.2f, H, 0.3f});
    frame.box({W / 2 + 0.1f, H / 2, 0}, {0.2f, H, 0.3f});
    frame.box({0, H + 0.1f, 0}, {W + 0.4f, 0.2f, 0.3f});
    PartNode f = node("Frame", -1);
    f.mesh = frame.build(name + "_Frame");
    f.materials = {
        PropBuilder::material(name + "_Frame", tex("art_metal", [] { return ProcTexture::metal("art_metal", 0.12f, 5); }), 0.2f)};
    f.colliders.push_back(PartCollider::Box({-W / 2 - 0.1f, H / 2, 0}, {0.2f, H, 0.3f}));
    f.colliders.push_back(PartCollider::Box({W / 2 + 0.1f, H / 2, 0}, {0.2f, H, 0.3f}));
    a->nodes.push_back(f);
    // Seeded from the model's name, so the same name gives the same door each time. The draws for
    // each plank are tint, length and tilt in that order; adding or swapping one changes the look
    // of existing doors.
    Rng rng(hashName(name));
    // For the defaults this is 2 / 5 = 0.4. Each plank is drawn 0.38 wide, leaving a 0.02 gap, and
    // the first is centred at -1 + 0.4 * 0.5 = -0.8.
    const float pw = W / float(planks);
    for (int i = 0; i < planks; ++i) {
        MeshBuilder p;
        float tint = 0.8f + 0.3f * rng.value();
        p.color(rgb(tint, tint * 0.95f, tint * 0.9f));
        // The plank is centred on half the door's height, so what it loses in length is shared
        // between its top and bottom.
        float ph = H - rng.range(0.0f, 0.15f);
        // The small tilt is in the mesh only; the node and its box collider stay upright.
        p.push(trs({0, 0, 0}, {0, 0, rng.range(-1.5f, 1.5f)}));
        p.box({0, 0, 0}, {pw - 0.02f, ph, 0.06f}, 0.5f);
        p.pop();
        // a cross brace on every plank, nails
        p.color(rgb(0.6f, 0.55f, 0.5f));
        // Drawn after the pop, so the brace isn't tilted, and at the full plank width, so
        // neighbouring pieces meet as one long bar. Heights count from the plank's centre: for a
        // door 2.4 high this one is at 0.72 - 1.2 = -0.48.
        p.box({0, H * 0.3f - H / 2, -0.04f}, {pw, 0.14f, 0.03f}, 0.5f);
        p.box({0, H * 0.75f - H / 2, -0.04f}, {pw, 0.14f, 0.03f}, 0.5f);
        PartNode n = node("Plank_" + std::to_string(i + 1), -1, {-W / 2 + pw * (float(i) + 0.5f), H / 2, 0});
        n.mesh = p.build(name + "_Plank" + std::to_string(i + 1));
        n.materials = {mat};
        n.colliders.push_back(PartCollider::Box({0, 0, 0}, {pw - 0.02f, ph, 0.08f}));
        n.mass = 6.0f;
        // Planks start kinematic, so they hold their place until this is switched off; the mass
        // matters from then on.
        n.kinematic = true;
        a->nodes.push_back(n);
    }
    return a;
}

// The grenade as an object in the world. The one held in the hand is a separate, simpler mesh made
// in buildWeapon.
std::shared_ptr<ModelAsset> buildGrenade(const std::string& name, const nlohmann::json&) {
    MeshBuilder m;
    m.color(kOlive);
    m.deformedSphere(8, 12, [](const V& d) {
        // Two sets of ribs are added: four lengthwise from the angle around the body, and bands
        // from the height. Each adds up to 5 percent, so where they cross the surface stands out
        // by up to 10 percent.
        float rib =
            1.0f + 0.05f * std::max(0.0f, std::sin(std::atan2(d.x, d.z) * 4.0f)) + 0.05f * std::max(0.0f, std::sin(d.y * 9.0f));
        return d * V(0.032f, 0.042f, 0.032f) * rib;
    });
    m.color(kSteel);
    m.cylinder({0, 0.035f, 0}, {0, 0.06f, 0}, 0.014f, 8);
    m.box({0.018f, 0.03f, 0}, {0.008f, 0.06f, 0.014f}); // lever
    m.color(kBrass);
    // The ring is lathed about +Y and turned 90 degrees about Z, so its axis lies along X and it
    // hangs beside the neck.
    m.push(trs({-0.02f, 0.055f, 0}, {0, 0, 90}));
    m.lathe({{0.012f, -0.002f}, {0.014f, 0}, {0.012f, 0.002f}}, 8, false);
    m.pop();
    auto a = std::make_shared<ModelAsset>();
    a->kind = "prop";
    PartNode n = node("Mesh", -1);
    n.mesh = m.build(name);
    n.materials = {PropBuilder::material(name, metalTex(), 0.4f)};
    a->nodes.push_back(n);
    return a;
}

// The projectile, flying along +Z, with its flame as a second node and a light as a third. The
// flame is apart from the body because it needs a different material.
std::shared_ptr<ModelAsset> buildRocket(const std::string& name, const nlohmann::json&) {
    MeshBuilder m;
    m.color(kOlive);
    // along +Z: lathe is about +Y, so turn it
    m.push(trs({0, 0, -0.3f}, {90, 0, 0}));
    // Shifted back by 0.3, the profile covers z -0.3 to 0.35, which puts the origin near the
    // middle of the rocket.
    m.lathe({{0.0f, 0.0f},
             {0.03f, 0.0f},
             {0.035f, 0.05f},
             {0.035f, 0.35f},
             {0.045f, 0.4f},
             {0.05f, 0.5f},
             {0.03f, 0.6f},
             {0.0f, 0.65f}},
            12);
    m.pop();
    m.color(kDark);
    for (int i = 0; i < 4; ++i) {
        // Each fin is built at the same spot above the axis and turned about Z in steps of 90
        // degrees. It starts at y 0.03, inside the body's radius of about 0.035, so no gap shows
        // at its root.
        m.push(trs({0, 0, -0.25f}, {0, 0, 90.0f * float(i)}));
        m.taperedBox({0, 0.05f, 0}, {0.004f, 0.04f, 0.08f}, {1, 0.4f}, {0, -0.02f});
        m.pop();
    }
    auto a = std::make_shared<ModelAsset>();
    a->kind = "prop";
    PartNode n = node("Mesh", -1);
    n.mesh = m.build(name);
    n.materials = {PropBuilder::material(name, metalTex(), 0.4f)};
    a->nodes.push_back(n);
    MeshBuilder fl;
    fl.color(rgb(1.0f, 0.6f, 0.2f));
    // Turned the other way from the body, so the flame runs backwards from the tail at z -0.3 to a
    // point at -0.55.
    fl.push(trs({0, 0, -0.3f}, {-90, 0, 0}));
    fl.lathe({{0.025f, 0}, {0.03f, 0.05f}, {0.0f, 0.25f}}, 8, false);
    fl.pop();
    PartNode ex = node("Exhaust", -1);
    ex.mesh = fl.build(name + "_Exhaust");
    auto em = std::make_shared<Material>(name + "_Exhaust");
    // Unlit and additive, so the flame's colour is added to what lies behind it and scene lighting
    // doesn't darken it.
    em->lit = false;
    em->renderMode = RenderMode::Additive;
    ex.materials = {em};
    a->nodes.push_back(ex);
    // Placed inside the flame, between the tail and the flame's tip.
    PartNode light = node("Glow", -1, {0, 0, -0.4f});
    light.hasLight = true;
    light.light = {2, rgb(1.0f, 0.6f, 0.25f), 1.5f, 6.0f, 30};
    a->nodes.push_back(light);
    return a;
}

// The "skin" setting blends between two tints, halfway when it is absent. The wings are children
// of the body, and the clips drive all three by name.
std::shared_ptr<ModelAsset> buildFlyer(const std::string& name, const nlohmann::json& d) {
    // A gaunt winged creature: a body and head in one mesh, two membrane wings as their own
    // parts so that the clips can beat them.
    glm::vec4 skin = mix(rgb(0.35f, 0.38f, 0.3f), rgb(0.4f, 0.36f, 0.38f), d.value("skin", 0.5f));
    MeshBuilder b;
    b.color(skin);
    b.loft({0, -0.15f, -0.45f}, {0, 0.0f, 0.35f}, 6, 10, [](float t) {
        // The half sine makes the body 0.06 thick at both ends and 0.2 in the middle.
        float r = 0.06f + 0.14f * std::sin(t * 3.14159f);
        return glm::vec2(r, r * 0.9f);
    });
    // head with glowing eyes, a beak-like jaw
    b.push(glm::translate(glm::mat4(1.0f), V(0, 0.05f, 0.45f)));
    // The first function shapes the head from a direction on the sphere, the second colours it
    // from the same direction, so the features keep their place if the head's size changes.
    b.deformedSphere(
        8, 10,
        [](const V& dd) {
            V p = dd * V(0.09f, 0.08f, 0.12f);
            // Stretches only the front of the head. Straight ahead, at dd.z 1, the length grows
            // from 0.12 to 0.12 + 0.06 * 0.7 = 0.162; at 0.3 the addition is zero, so there is no
            // step.
            if (dd.z > 0.3f) p.z += 0.06f * (dd.z - 0.3f);
            return p;
        },
        [&](const V& dd) {
            // The bound on the absolute x leaves the middle of the face as skin and gives two
            // separate eyes. The mouth lies below, and its height range can't overlap theirs.
            if (dd.z > 0.6f && std::abs(dd.x) > 0.25f && dd.y > 0.05f) return rgb(1.0f, 0.8f, 0.2f);
            if (dd.y < -0.3f && dd.z > 0.4f) return rgb(0.2f, 0.03f, 0.03f);
            return skin;
        });
    b.pop();
    // legs with claws hanging
    b.color(skin * 0.8f);
    for (float x : {-0.08f, 0.08f}) {
        // The foot below begins at the point and the thickness of 0.015 where this leg ends, so a
        // change here has to be repeated there.
        b.loft({x, -0.12f, -0.1f}, {x * 1.2f, -0.4f, -0.05f}, 2, 6, [](float t) { return glm::vec2(0.03f - 0.015f * t); });
        b.loft({x * 1.2f, -0.4f, -0.05f}, {x * 1.2f, -0.45f, 0.06f}, 1, 5, [](float t) { return glm::vec2(0.015f - 0.01f * t); });
    }
    b.loft({0, -0.12f, -0.45f}, {0, -0.2f, -0.9f}, 4, 6, [](float t) { return glm::vec2(0.05f * (1 - t) + 0.005f); }); // tail
    // Builds one wing around its shoulder at the origin, so that rotating the node beats it from
    // the root. The side, -1 or 1, mirrors every x coordinate.
    auto wing = [&](float side) {
        MeshBuilder w;
        w.color(skin * 0.9f);
        // bones of the wing
        V s{0, 0, 0}, e{0.45f * side, 0.12f, -0.05f}, tip{1.1f * side, 0.0f, -0.15f};
        w.loft(s, e, 1, 5, [](float) { return glm::vec2(0.025f); });
        w.loft(e, tip, 2, 5, [](float t) { return glm::vec2(0.018f - 0.012f * t); });
        // membrane: scalloped quads between fingers
        w.color(rgb(0.3f, 0.16f, 0.16f));
        V f1 = {0.95f * side, -0.15f, -0.35f}, f2 = {0.6f * side, -0.2f, -0.45f};
        w.doubleFace(s, e, tip, f1);
        w.doubleFace(s, f1, f2, {0.2f * side, -0.1f, -0.35f});
        return w;
    };
    auto a = std::make_shared<ModelAsset>();
    a->kind = "flyer";
    auto mat = PropBuilder::material(
        name, tex("art_flyer_grime", [] { return ProcTexture::grime("art_flyer_grime", 77, 2, 0.3f); }), 0.3f);
    mat->doubleSided = true;
    PartNode body = node("Body", -1, {0, 0, 0});
    body.mesh = b.build(name + "_Body");
    body.materials = {mat};
    body.tag = "Special_Zombie";
    body.colliders.push_back(PartCollider::Sphere({0, 0, 0.1f}, 0.35f));
    a->nodes.push_back(body);
    for (float side : {-1.0f, 1.0f}) {
        // Parent 0 is the body, which was pushed first, so the wings follow its bobbing, lunging
        // and falling.
        PartNode wn = node(side < 0 ? "LeftWing" : "RightWing", 0, {0.1f * side, 0.08f, 0.05f});
        wn.mesh = (side < 0 ? wing(-1) : wing(1)).build(name + (side < 0 ? "_LeftWing" : "_RightWing"));
        wn.materials = {mat};
        a->nodes.push_back(wn);
    }
    // Clips: a looping flight (default), the attack (1) with its blow, the death (2).
    auto flap = [](const std::string& n, int count, float len, float amp, bool loop, bool blow) {
        ClipWriter w(n, len, loop, count);
        for (int i = 0; i <= 8; ++i) {
            float t = float(i) / 8.0f, s = std::sin(t * 6.2831853f);
            // The signs differ because the wings are mirrored: opposite turns about Z lift both
            // tips together. In the flight clip both are 40 degrees up a quarter of the way
            // through, while the body is at its lowest.
            w.key("LeftWing", t * len, {0, 0, -amp * s});
            w.key("RightWing", t * len, {0, 0, amp * s});
            w.keyPos("Body", t * len, {blow ? -25.0f * std::sin(t * 3.14159f) : 0.0f, 0, 0},
                     {0, -0.06f * s, blow ? 0.3f * std::sin(t * 3.14159f) : 0.0f});
        }
        // Halfway is where the lunge's half sine peaks, so the event falls at the furthest reach:
        // at 0.4 s in the 0.8 s attack.
        if (blow) w.event(len * 0.5f, "DamagetoPlayer");
        return w.done();
    };
    auto add = [&](ClipData c) {
        // Clips with a number can also be found through it, 0 for flight, 1 for the attack and 2
        // for the death; a negative number is left out.
        if (c.animCount >= 0) a->animCount[c.animCount] = c.name;
        std::string n = c.name;
        a->clips[n] = std::make_shared<const ClipData>(std::move(c));
    };
    add(flap("Fly", 0, 0.6f, 40, true, false));
    add(flap("Attack", 1, 0.8f, 55, true, true));
    // Plays once and ends with the body pitched and rolled over and the wings folded by unequal
    // amounts, so the fall doesn't look symmetrical.
    ClipWriter dw("Death", 1.0f, false, 2);
    dw.keyPos("Body", 0, {0, 0, 0}, {0, 0, 0}).keyPos("Body", 1.0f, {40, 0, 120}, {0, -0.1f, 0});
    dw.key("LeftWing", 0, {0, 0, 0}).key("LeftWing", 1.0f, {0, 0, 70});
    dw.key("RightWing", 0, {0, 0, 0}).key("RightWing", 1.0f, {0, 0, -20});
    add(dw.done());
    a->defaultClip = "Fly";
    return a;
}

} // namespace

// Makes a new material on each call, so a caller can adjust it, as the barrel does with its
// texture scale, without affecting other models. The texture itself is shared.
std::shared_ptr<Material> PropBuilder::material(const std::string& name, std::shared_ptr<Texture2D> t, float gloss,
                                                const glm::vec4& color) {
    auto m = std::make_shared<Material>(name);
    m->mainTexture(std::move(t));
    m->color(color);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// The model names of the guns; the torch and the grenade aren't among them. The list is built on
// the first call and then kept, so the returned reference stays valid.
const std::vector<std::string>& PropBuilder::weaponModels() {
    static const std::vector<std::string> v = {"Weapon_AssaultRifle",   "Weapon_DoublePistols", "Weapon_SniperRifle",
                                               "Weapon_Shotgun",        "Weapon_Flamethrower",  "Weapon_Minigun",
                                               "Weapon_RocketLauncher", "Weapon_Slugger"};
    return v;
}

// Hands each builder over under the kind it serves. "grenade" and "rocket" here are the objects in
// the world; the versions held by the player are built by "weapon" from a type of the same name.
void PropBuilder::registerAll(const std::function<void(const std::string&, ArtLibrary::Builder)>& add) {
    add("weapon", buildWeapon);
    add("barrel", buildBarrel);
    add("door", buildDoor);
    add("grenade", buildGrenade);
    add("rocket", buildRocket);
    add("flyer", buildFlyer);
}

} // namespace gs::art
