/*
 * Builds three outdoor scenery kits in code: a city street, an industrial yard and a rural
 * outskirts scene. A kit function registers its materials on a Kit, then helper functions append
 * geometry to one mesh builder per material and add box colliders and lights beside it. done()
 * comes last: it marks the lamps for baking, cuts the lit meshes into cells and lays out
 * colliders, meshes and lights as nodes of one ModelAsset. Layout choices come from one seeded
 * random stream passed from helper to helper, so adding, removing or moving a draw changes
 * everything placed after it.
 */
#include "platform/art/KitBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/art/ArtTextures.h"
#include "platform/art/LightBaker.h"
#include "platform/art/MeshBuilder.h"
#include "platform/art/ProcTexture.h"
#include "platform/art/PropBuilder.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"

namespace gs::art {

namespace {
using V = glm::vec3;
constexpr float kPi = 3.14159265f;

// Edge of the square pieces that lit meshes are cut into; the bake step below is the finer grid
// inside such a piece.
constexpr float kCell = 20.0f;
constexpr float kBakeCell = 2.0f; // divides kCell exactly
// The round trip through int fails to compile for an uneven split: 20 / 2 gives 10 and passes, 20
// / 3 would give 6.67 against 6.
static_assert(kCell / kBakeCell == float(int(kCell / kBakeCell)));

// Collects one model while it is being put together. Geometry is grouped by material rather than
// by object, so twenty containers still end up in one mesh before it is cut into cells.
struct Kit {
    std::string name;
    // Helpers hold references to two builders at once, such as Metal and LampGlow. That works
    // because a std::map keeps its elements in place when others are inserted; a vector or a flat
    // map would break it.
    std::map<std::string, MeshBuilder> mesh;
    std::map<std::string, std::shared_ptr<Material>> mats;
    // Registration order of the materials, which is also the order of the mesh nodes in the asset.
    // done() walks this list and not the mesh map.
    std::vector<std::string> order;
    std::vector<PartCollider> colliders;
    std::vector<PartNode> extra;

    // Creates an empty builder on first use of a key. Geometry put under a key that was not
    // registered with material() is silently left out of the asset, because done() looks only at
    // registered keys.
    MeshBuilder& m(const std::string& mat) { return mesh[mat]; }
    // Register a key once per kit: a second call replaces the material but also repeats the key in
    // the order list, and done() would then emit its mesh twice.
    void material(const std::string& key, std::shared_ptr<Material> mm) {
        mats[key] = std::move(mm);
        order.push_back(key);
    }
    // Takes the centre and the full size, not half extents. There is no rotation, so callers with
    // a turned object choose a box whose x and z are already swapped.
    void solid(const V& c, const V& s) { colliders.push_back(PartCollider::Box(c, s)); }
    // Angles are in degrees. The parameter hides the function of the same name, hence the full
    // qualification in the body.
    void light(const std::string& n, const V& p, const PartLight& l, const V& euler = V(0)) {
        PartNode node;
        node.name = n;
        node.position = p;
        node.rotation = gs::art::euler(euler);
        node.hasLight = true;
        node.light = l;
        extra.push_back(node);
    }
    // Turns the collected parts into the asset. Call it once, after the last geometry and light
    // have been added.
    std::shared_ptr<ModelAsset> done() {
        auto a = std::make_shared<ModelAsset>();
        std::vector<const PartNode*> lamps;
        for (auto& e : extra)
            if (e.hasLight && e.light.type != int(LightType::Directional) && e.light.range > 0.0f && e.light.intensity > 0.0f) {
                // The flag is set on the kit's own node before that node is copied into the asset
                // at the end, so the finished light carries it. Directional lights and lights with
                // zero range or intensity keep their flag and stay out of the bake.
                e.light.baked = true;
                // These pointers reach into the extra vector, so nothing may be added to it until
                // the meshes below have been cut.
                lamps.push_back(&e);
            }
        a->kind = "kit";
        // One node carries the colliders of the whole kit, apart from the meshes, so cutting the
        // meshes into cells does not affect collision.
        PartNode col;
        col.name = "Colliders";
        col.colliders = colliders;
        a->nodes.push_back(col);
        for (auto& k : order) {
            auto it = mesh.find(k);
            // A kit may register materials that its random layout ends up not using; these produce
            // no node.
            if (it == mesh.end() || it->second.vertexCount() == 0) continue;
            auto built = it->second.build(name + "_" + k);
            // Unlit surfaces (the lamps' glow) take no light, so there is nothing to gain.
            std::map<std::pair<int, int>, std::shared_ptr<Mesh>> cells;
            if (mats[k]->lit) cells = LightBaker::cutIntoCells(*built, kCell, name + "_" + k, lamps, kBakeCell, name);
            // No cells means the mesh was unlit or the cutter returned nothing; either way it goes
            // in whole, under the plain material key.
            if (cells.empty()) {
                PartNode n;
                n.name = k;
                n.mesh = built;
                n.materials = {mats[k]};
                a->nodes.push_back(n);
                continue;
            }
            for (auto& [key, cellMesh] : cells) {
                PartNode n;
                // The cell's two grid indices make the name unique, for example "Road_0_-1" for
                // key (0, -1).
                n.name = k + "_" + std::to_string(key.first) + "_" + std::to_string(key.second);
                n.mesh = cellMesh;
                n.materials = {mats[k]};
                a->nodes.push_back(n);
            }
        }
        // Copied after the bake, so that the nodes include the flags set at the top.
        for (auto& e : extra) a->nodes.push_back(e);
        return a;
    }
};

std::shared_ptr<Material> mat(const std::string& n, std::shared_ptr<Texture2D> t, float gloss, glm::vec2 tiling = {1, 1}) {
    auto m = PropBuilder::material(n, std::move(t), gloss);
    m->mainTextureScale = tiling;
    return m;
}

// A ground slab with its top at y = 0, uv in metres / tile.
void slab(MeshBuilder& b, float x0, float z0, float x1, float z1, float y, float tile, float thick = 0.2f) {
    b.push(trs({0, 0, 0}));
    V a{x0, y, z0}, bq{x0, y, z1}, c{x1, y, z1}, d{x1, y, z0};
    // The uvs come from kit coordinates, not from the slab's own corner, so slabs of equal tile
    // size line up where they meet. A sidewalk from x = 4 to 7.5 with a 2 m tile runs from u = 2
    // to 3.75.
    int i0 = b.vertex(a, {0, 1, 0}, {x0 / tile, z0 / tile});
    int i1 = b.vertex(bq, {0, 1, 0}, {x0 / tile, z1 / tile});
    int i2 = b.vertex(c, {0, 1, 0}, {x1 / tile, z1 / tile});
    int i3 = b.vertex(d, {0, 1, 0}, {x1 / tile, z0 / tile});
    b.quad(i0, i1, i2, i3);
    // Faces are added just on the two long sides at x0 and x1; the ends at z0 and z1 stay open. A
    // thickness of 0 gives a flat sheet, as the ground planes use.
    if (thick > 0) { // the curb face
        b.face({x0, y - thick, z0}, {x0, y, z0}, {x0, y, z1}, {x0, y - thick, z1}, {thick / tile, (z1 - z0) / tile});
        b.face({x1, y - thick, z1}, {x1, y, z1}, {x1, y, z0}, {x1, y - thick, z0}, {thick / tile, (z1 - z0) / tile});
    }
    b.pop();
}

// A building block: facade uvs so one texture tile is 6 m wide and one 3 m storey high.
void building(Kit& k, const std::string& matKey, V c, V size, float rot, glm::vec4 tint) {
    auto& b = k.m(matKey);
    b.color(tint);
    b.push(trs(c, {0, rot, 0}));
    V h = size * 0.5f;
    // Corners 0 to 3 go round the base and 4 to 7 lie directly above them, so corner i + 4 is the
    // top of corner i. The origin is at ground level in the middle of the footprint.
    V p[8] = {{-h.x, 0, -h.z},      {h.x, 0, -h.z},      {h.x, 0, h.z},      {-h.x, 0, h.z},
              {-h.x, size.y, -h.z}, {h.x, size.y, -h.z}, {h.x, size.y, h.z}, {-h.x, size.y, h.z}};
    // Texture repeats per side: a wall 12 m wide and 9.5 m high gets 2 repeats across and about
    // 3.17 storeys up.
    float sx = size.x / 6.0f, sz = size.z / 6.0f, sy = size.y / 3.0f;
    // Four walls and no top or bottom: the roof box below closes the top, and the base stands on
    // the ground.
    b.face(p[0], p[4], p[5], p[1], {sx, sy});
    b.face(p[1], p[5], p[6], p[2], {sz, sy});
    b.face(p[2], p[6], p[7], p[3], {sx, sy});
    b.face(p[3], p[7], p[4], p[0], {sz, sy});
    b.pop();
    // a dark roof with a parapet and a water tank or vent on some
    auto& r = k.m("Roof");
    r.color(rgb(0.22f, 0.21f, 0.2f));
    r.push(trs(c, {0, rot, 0}));
    r.box({0, size.y + 0.2f, 0}, {size.x + 0.3f, 0.4f, size.z + 0.3f});
    // The height is cut to a whole number first. City heights are storeys times 3 plus 0.5, so 6.5
    // becomes 6 and gets the rooftop block, while 9.5 becomes 9 and does not: even storey counts
    // have it.
    if (int(size.y) % 2 == 0) r.box({size.x * 0.2f, size.y + 0.9f, -size.z * 0.1f}, {1.6f, 1.2f, 1.6f});
    r.pop();
    // Colliders cannot turn, so a block yawed more than 30 degrees away from the z axis swaps its
    // x and z extents.
    k.solid(c + V(0, size.y * 0.5f, 0), std::abs(std::sin(rot * kPi / 180)) > 0.5f ? V(size.z, size.y, size.x) : size);
}

// The base is the foot of the pole, and facing is +1 or -1: the direction along x in which the arm
// reaches out.
void lamp(Kit& k, const std::string& n, V base, float facing) {
    auto& m = k.m("Metal");
    m.color(rgb(0.18f, 0.2f, 0.2f));
    m.cylinder(base, base + V(0, 5.5f, 0), 0.08f, 8);
    m.cylinder(base, base + V(0, 0.6f, 0), 0.14f, 8);
    V arm = base + V(0, 5.4f, 0);
    V tip = arm + V(facing * 1.6f, 0.2f, 0);
    m.cylinder(arm, tip, 0.05f, 6);
    m.push(glm::translate(glm::mat4(1.0f), tip + V(0, -0.1f, 0)));
    m.taperedBox({0, 0, 0}, {0.6f, 0.2f, 0.35f}, {0.6f, 0.6f});
    m.pop();
    auto& g = k.m("LampGlow");
    g.color(rgb(1.0f, 0.85f, 0.55f));
    g.box(tip + V(0, -0.22f, 0), {0.45f, 0.04f, 0.25f});
    // Placed under the head and its glowing panel instead of inside them. The name becomes the
    // node's name, so it should be unique within the kit.
    k.light(n, tip + V(0, -0.5f, 0), {2, rgb(1.0f, 0.78f, 0.5f), 2.2f, 16.0f, 30});
    // Covers the pole alone; the arm and head, above 5 m, do not collide.
    k.solid(base + V(0, 2.75f, 0), {0.25f, 5.5f, 0.25f});
}

void car(Kit& k, V c, float rot, glm::vec4 paint, Rng& r) {
    auto& m = k.m("Metal");
    // A slight random pitch and roll makes the wreck sit crooked. Both draws stand inside braces,
    // where the language fixes left to right order, so they cannot swap.
    m.push(trs(c, {r.range(-3.0f, 3.0f), rot, r.range(-4.0f, 4.0f)}));
    m.color(paint);
    m.taperedBox({0, 0.55f, 0}, {1.8f, 0.7f, 4.3f}, {1.0f, 0.97f});
    m.color(paint * 0.85f);
    m.taperedBox({0, 1.2f, -0.2f}, {1.6f, 0.6f, 2.2f}, {0.85f, 0.7f}, {0, -0.1f});
    m.color(rgb(0.05f, 0.06f, 0.07f)); // windows, some smashed
    // Slightly wider than the cabin, 1.62 m against 1.6 m, so the dark sides stand just outside
    // the painted ones. It is also lower, which leaves paint above and below the glass.
    m.taperedBox({0, 1.2f, -0.2f}, {1.62f, 0.45f, 2.1f}, {0.86f, 0.72f}, {0, -0.1f});
    m.color(rgb(0.08f, 0.08f, 0.08f));
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.35f, 1.35f}) {
            // One draw per wheel, about 30 in 100 flat. The radius doubles as the axle height, so
            // a flat wheel of 0.28 m still touches the car's ground plane instead of floating.
            bool flat = r.value() < 0.3f;
            m.cylinder({x - 0.12f, flat ? 0.28f : 0.35f, z}, {x + 0.12f, flat ? 0.28f : 0.35f, z}, flat ? 0.28f : 0.35f, 10);
        }
    m.color(rgb(0.5f, 0.45f, 0.3f)); // dead headlights
    // The car's front is local +z: the body ends at 4.3 / 2 = 2.15 m and the lights sit on that
    // face.
    m.box({0.6f, 0.65f, 2.16f}, {0.3f, 0.12f, 0.02f});
    m.box({-0.6f, 0.65f, 2.16f}, {0.3f, 0.12f, 0.02f});
    m.pop();
    // Picks the nearer of two axis-aligned boxes, switching at about 45 degrees. A yaw of 75 gives
    // a sine of 0.97 and the long side goes along x; -160 gives 0.34 and it stays along z.
    bool across = std::abs(std::sin(rot * kPi / 180)) > 0.7f;
    k.solid(c + V(0, 0.8f, 0), across ? V(4.3f, 1.6f, 1.9f) : V(1.9f, 1.6f, 4.3f));
}

void jersey(Kit& k, V c, float rot) {
    auto& m = k.m("Concrete");
    m.color(rgb(0.75f, 0.74f, 0.7f));
    m.push(trs(c, {0, rot, 0}));
    m.taperedBox({0, 0.1f, 0}, {0.7f, 0.2f, 3.0f}, {1, 1});
    // The upper part narrows from 0.6 m to 0.6 * 0.35 = 0.21 m at the top, above a straight foot
    // 0.2 m high.
    m.taperedBox({0, 0.55f, 0}, {0.6f, 0.7f, 3.0f}, {0.35f, 1});
    // red and white stripes
    m.color(rgb(0.7f, 0.1f, 0.08f));
    // Blocks 0.45 m long, one metre apart, so the pale concrete shows between them. They are 0.45
    // m wide where the tapered wall is about 0.38 m, which is what makes them stand out of its
    // faces.
    for (int i = 0; i < 3; ++i) m.box({0.0f, 0.6f, -1.0f + float(i)}, {0.45f, 0.2f, 0.45f});
    m.pop();
    bool across = std::abs(std::sin(rot * kPi / 180)) > 0.7f;
    k.solid(c + V(0, 0.45f, 0), across ? V(3.0f, 0.9f, 0.7f) : V(0.7f, 0.9f, 3.0f));
}

// Adds geometry and no collider, unlike the concrete barrier, so it does not block movement.
void sawhorse(Kit& k, V c, float rot) {
    auto& m = k.m("Wood");
    m.push(trs(c, {0, rot, 0}));
    m.color(rgb(0.9f, 0.9f, 0.85f));
    for (int i = 0; i < 2; ++i) m.box({0, 0.75f - 0.35f * float(i), 0}, {2.4f, 0.22f, 0.05f}, 0.5f);
    m.color(rgb(0.55f, 0.4f, 0.25f));
    for (float x : {-1.0f, 1.0f}) {
        // The two legs of a pair lean 15 degrees towards each other and meet near the upper rail.
        m.push(trs({x, 0.45f, 0.2f}, {-15, 0, 0}));
        m.box({0, 0, 0}, {0.08f, 0.95f, 0.08f});
        m.pop();
        m.push(trs({x, 0.45f, -0.2f}, {15, 0, 0}));
        m.box({0, 0, 0}, {0.08f, 0.95f, 0.08f});
        m.pop();
    }
    m.pop();
}

// Builds a straight street along z, centred on the origin. The optional "length" and "seed" values
// control how long it is and which layout comes out.
std::shared_ptr<ModelAsset> city(const std::string& name, const nlohmann::json& d) {
    Kit k;
    k.name = name;
    const float L = d.value("length", 70.0f);
    Rng r(d.value("seed", 1u));
    k.material("Road", mat(name + "_Road",
                           ArtTextures::get("roadLines", [name] { return ProcTexture::roadLines(name + "_road"); }), 0.35f));
    k.material("Sidewalk", mat(name + "_Sidewalk",
                               ArtTextures::get("sidewalk", [name] { return ProcTexture::sidewalk(name + "_walk"); }), 0.1f));
    // Three styles, matching the style index drawn for each building further down; adding one
    // means changing both places.
    for (int s = 0; s < 3; ++s) {
        // The facade and its lit windows come out of one painting; where the windows' light
        // folds into the wall's alpha (the facade is opaque: nothing else reads it), or there
        // is none, the facade reads one texture, not two.
        static std::map<std::string, EmissionFold> folds; // by recipe: the painting decides it
        // The recipe key leaves out the kit's name, so city kits with different names share the
        // painted facades. The name only goes into the painting's own label.
        const std::string key = ArtTextures::recipe("facade", 900u + unsigned(s), s), tile = name + "_facade" + std::to_string(s);
        // Repaints the pair from scratch and hands back one of the two. The captures are by value,
        // because the function is given to the texture store and may run after this call has
        // returned.
        auto paint = [tile, s](bool lit) {
            std::shared_ptr<Texture2D> m, i;
            ProcTexture::facade(tile, 900u + unsigned(s), s, m, i);
            // The fold has to be repeated on a repaint, since it can write the window light into
            // the main texture's alpha; without it the new texture would not match the material
            // set up below.
            ProcTexture::foldEmission(*m, *i, true);
            return lit ? i : m;
        };
        std::shared_ptr<Texture2D> main = ArtTextures::find(key + " main"), illum = ArtTextures::find(key + " illum");
        auto known = folds.find(key);
        // Paints again when the wall texture is gone, when the fold result is not known, or when a
        // separate light texture is needed but missing. A missing light texture is normal for the
        // other fold kinds and does not cause a repaint.
        if (!main || known == folds.end() || (known->second.kind == EmissionFold::Separate && !illum)) {
            std::shared_ptr<Texture2D> m, i;
            ProcTexture::facade(tile, 900u + unsigned(s), s, m, i);
            const EmissionFold painted = ProcTexture::foldEmission(*m, *i, true);
            // Remembered for later calls: when the texture is found again nothing is painted, and
            // this map is the one place that still knows how the material must read it.
            folds[key] = painted;
            main = ArtTextures::adopt(key + " main", m, [paint] { return paint(false); });
            if (painted.kind == EmissionFold::Separate)
                illum = ArtTextures::adopt(key + " illum", i, [paint] { return paint(true); });
        }
        const EmissionFold fold = folds[key];
        auto m = mat(name + "_Facade" + std::to_string(s), main, 0.05f);
        // Separate binds a second texture with a white tint; MainAlpha reads the light from the
        // wall's alpha and takes its colour from the fold. With any other kind no emission is set.
        if (fold.kind == EmissionFold::Separate) {
            m->SetTexture("_Illum", illum);
            m->SetColor("_EmissionColor", {1.0f, 1.0f, 1.0f, 1.0f});
        } else if (fold.kind == EmissionFold::MainAlpha) {
            m->illumInMainAlpha = true;
            m->SetColor("_EmissionColor", glm::vec4(fold.color, 1.0f));
        }
        k.material("Facade" + std::to_string(s), m);
    }
    k.material("Roof", mat(name + "_Roof",
                           ArtTextures::get(ArtTextures::recipe("metal", 0.3f, 4),
                                            [name] { return ProcTexture::metal(name + "_roof", 0.3f, 4); }),
                           0.05f));
    k.material("Metal", mat(name + "_Metal",
                            ArtTextures::get(ArtTextures::recipe("metal", 0.45f, 6),
                                             [name] { return ProcTexture::metal(name + "_metal", 0.45f, 6); }),
                            0.4f));
    k.material("Concrete", mat(name + "_Concrete",
                               ArtTextures::get("sidewalk", [name] { return ProcTexture::sidewalk(name + "_conc"); }), 0.05f));
    k.material("Wood", mat(name + "_Wood",
                           ArtTextures::get(ArtTextures::recipe("planks", rgb(0.8f, 0.7f, 0.55f), 3),
                                            [name] { return ProcTexture::planks(name + "_wood", rgb(0.8f, 0.7f, 0.55f), 3); }),
                           0.05f));
    auto glow = std::make_shared<Material>(name + "_LampGlow");
    // Being unlit also keeps the glow out of the cell cutting and the light bake in done().
    glow->lit = false;
    k.material("LampGlow", glow);

    // road: u across (8 m = one tile), v along (6 m)
    {
        auto& b = k.m("Road");
        // v runs from -L/12 to L/12, L/6 repeats in total: a 70 m road gets about 11.7 tiles of 6
        // m.
        int i0 = b.vertex({-4, 0, -L / 2}, {0, 1, 0}, {0, -L / 12});
        int i1 = b.vertex({-4, 0, L / 2}, {0, 1, 0}, {0, L / 12});
        int i2 = b.vertex({4, 0, L / 2}, {0, 1, 0}, {1, L / 12});
        int i3 = b.vertex({4, 0, -L / 2}, {0, 1, 0}, {1, -L / 12});
        b.quad(i0, i1, i2, i3);
    }
    // Raised 0.15 m with a side face of the same height, so the curb reaches exactly down to the
    // road at y = 0.
    slab(k.m("Sidewalk"), 4, -L / 2, 7.5f, L / 2, 0.15f, 2.0f, 0.15f);
    slab(k.m("Sidewalk"), -7.5f, -L / 2, -4, L / 2, 0.15f, 2.0f, 0.15f);
    // A single box 1 m deep with its top at y = 0 serves as the floor for the road and both
    // sidewalks.
    k.solid({0, -0.5f, 0}, {30, 1.0f, L});
    // buildings on both sides
    for (int side = -1; side <= 1; side += 2) {
        float z = -L / 2;
        // Fills one side from end to end and stops when 4 m or less is left, which avoids a sliver
        // of a building.
        while (z < L / 2 - 4) {
            float w = r.range(8.0f, 14.0f);
            // Clips the last block to the street's end: at z = 30 on a 70 m street, a drawn width
            // of 11 becomes 5.
            w = std::min(w, L / 2 - z);
            // The upper bound is exclusive, so blocks have 2 to 5 storeys and are 6.5 to 15.5 m
            // high.
            float h = 3.0f * float(r.range(2, 6)) + 0.5f;
            float dpt = r.range(8.0f, 12.0f);
            int style = r.range(0, 3);
            float tint = r.range(0.75f, 1.05f);
            // The x extent is the depth and the z extent the street front. Shifting the centre by
            // half the depth keeps the fronts in line: a depth of 10 puts it at 12.5 and the front
            // at 7.5, the sidewalk's outer edge.
            building(k, "Facade" + std::to_string(style), {float(side) * (7.5f + dpt / 2), 0, z + w / 2}, {dpt, h, w}, 0,
                     rgb(tint, tint, tint));
            z += w + r.range(0.0f, 0.4f);
        }
    }
    // lamps
    int li = 0;
    // Every 16 m, starting 8 m in: a 70 m street gets lamps at z = -27, -11, 5 and 21.
    for (float z = -L / 2 + 8; z < L / 2; z += 16, ++li) {
        float side = li % 2 == 0 ? 1.0f : -1.0f;
        // The sides alternate and the arm points back towards the middle, so a pole at x = 4.6
        // holds its head at x = 3, over the road.
        lamp(k, "StreetLamp_" + std::to_string(li + 1), {side * 4.6f, 0.15f, z}, -side);
    }
    // wrecks and barricades
    glm::vec4 paints[] = {rgb(0.5f, 0.12f, 0.1f), rgb(0.2f, 0.3f, 0.45f), rgb(0.65f, 0.6f, 0.5f), rgb(0.25f, 0.3f, 0.22f)};
    // Wrecks and barriers stand at fixed spots, independent of the length value; the seed affects
    // just their tilt and flat tyres.
    car(k, {-2.0f, 0, -12}, 12, paints[0], r);
    car(k, {2.2f, 0, 6}, -160, paints[1], r);
    car(k, {-1.0f, 0, 20}, 75, paints[2], r);
    car(k, {5.6f, 0.15f, -24}, 180, paints[3], r);
    jersey(k, {1.5f, 0, 14}, 80);
    jersey(k, {-2.0f, 0, 13}, 100);
    sawhorse(k, {0, 0, -4}, 0);
    sawhorse(k, {2.8f, 0, -3}, 20);
    return k.done();
}

// The origin is the middle of the floor, so a second container is stacked by raising it by 2.6,
// the body's height.
void container(Kit& k, V c, float rot, glm::vec4 color) {
    auto& m = k.m("Corrugated");
    m.color(color);
    m.push(trs(c, {0, rot, 0}));
    m.box({0, 1.3f, 0}, {2.44f, 2.6f, 6.06f}, 0.4f);
    m.color(color * 0.6f);
    for (float z : {-3.05f, 3.05f}) m.box({0, 1.3f, z}, {2.5f, 2.7f, 0.1f}, 0.4f);
    m.color(rgb(0.15f, 0.15f, 0.15f)); // door bars
    // The bars sit just outside the end frame at local +z, which makes that end the door.
    for (float x : {-0.8f, -0.3f, 0.3f, 0.8f}) m.box({x, 1.3f, 3.12f}, {0.05f, 2.4f, 0.05f});
    m.pop();
    bool across = std::abs(std::sin(rot * kPi / 180)) > 0.7f;
    k.solid(c + V(0, 1.3f, 0), across ? V(6.1f, 2.6f, 2.5f) : V(2.5f, 2.6f, 6.1f));
}

void crate(Kit& k, V c, float s, float rot) {
    auto& m = k.m("Crate");
    m.color(glm::vec4(1));
    m.push(trs(c, {0, rot, 0}));
    // The uv scale times the side length is 1 at any crate size, so the planks grow with the crate
    // instead of repeating.
    m.box({0, s / 2, 0}, {s, s, s}, 1.0f / s);
    m.color(rgb(0.7f, 0.6f, 0.45f));
    for (float y : {0.05f, s - 0.05f}) {
        m.box({0, y, s / 2}, {s + 0.02f, 0.1f, 0.03f});
        m.box({0, y, -s / 2}, {s + 0.02f, 0.1f, 0.03f});
        m.box({s / 2, y, 0}, {0.03f, 0.1f, s + 0.02f});
        m.box({-s / 2, y, 0}, {0.03f, 0.1f, s + 0.02f});
    }
    m.pop();
    // The box ignores the crate's yaw: it stays square to the axes with the same side length.
    k.solid(c + V(0, s / 2, 0), V(s));
}

// Yaw is in degrees and 0 faces +z. Two lamp heads share one light.
void floodlight(Kit& k, const std::string& n, V base, float yaw) {
    auto& m = k.m("Metal");
    m.color(rgb(0.35f, 0.35f, 0.32f));
    m.cylinder(base, base + V(0, 9, 0), 0.12f, 8);
    m.push(trs(base + V(0, 9, 0), {0, yaw, 0}));
    m.box({0, 0, 0}, {1.6f, 0.1f, 0.1f});
    for (float x : {-0.55f, 0.55f}) {
        m.push(trs({x, 0.2f, 0.2f}, {35, 0, 0}));
        m.box({0, 0, 0}, {0.5f, 0.4f, 0.2f});
        m.pop();
    }
    m.pop();
    auto& g = k.m("LampGlow");
    g.color(rgb(0.9f, 0.95f, 1.0f));
    // The glow belongs to another builder with its own transform stack, so the head's transforms
    // are pushed again; keep both sets of numbers in step.
    g.push(trs(base + V(0, 9, 0), {0, yaw, 0}));
    for (float x : {-0.55f, 0.55f}) {
        g.push(trs({x, 0.2f, 0.31f}, {35, 0, 0}));
        g.box({0, 0, 0}, {0.42f, 0.32f, 0.02f});
        g.pop();
    }
    g.pop();
    // Sine for x and cosine for z turn the yaw into a forward direction, and the light sits 0.5 m
    // along it: a yaw of 30 moves it by (0.25, 0, 0.43), clear of the pole.
    k.light(n, base + V(0, 8.8f, 0) + V(std::sin(yaw * kPi / 180), 0, std::cos(yaw * kPi / 180)) * 0.5f,
            {0, rgb(0.85f, 0.9f, 1.0f), 3.5f, 28.0f, 95.0f}, {55, yaw, 0});
    k.solid(base + V(0, 4.5f, 0), {0.3f, 9, 0.3f});
}

// Stands unrotated with its front at -z, which is why the window, sign and lamp can use plain
// offsets from the centre.
void warehouse(Kit& k, V c, V size) {
    auto& m = k.m("Corrugated");
    m.color(rgb(0.55f, 0.57f, 0.58f));
    m.push(trs(c));
    m.box({0, size.y / 2, 0}, size, 0.25f);
    m.color(rgb(0.35f, 0.3f, 0.28f));
    // a pitched roof
    m.taperedBox({0, size.y + 0.9f, 0}, {size.x + 0.4f, 1.8f, size.z + 0.4f}, {0.02f, 1});
    // a roller door and a lit office window
    m.color(rgb(0.3f, 0.35f, 0.4f));
    m.box({0, 2.5f, -size.z / 2 - 0.05f}, {5.0f, 5.0f, 0.1f}, 0.25f);
    m.pop();
    auto& g = k.m("LampGlow");
    g.color(rgb(1.0f, 0.8f, 0.45f));
    g.box(c + V(size.x * 0.3f, 3.5f, -size.z / 2 - 0.06f), {2.0f, 1.0f, 0.05f});
    g.color(rgb(0.9f, 0.2f, 0.1f));
    g.box(c + V(0, 5.3f, -size.z / 2 - 0.08f), {0.5f, 0.2f, 0.05f});
    k.light("WarehouseLight", c + V(0, 5.5f, -size.z / 2 - 1.0f), {2, rgb(1.0f, 0.7f, 0.4f), 1.8f, 10, 30});
    // One solid block up to the wall height: the door is just painted on, and the roof above has
    // no collider.
    k.solid(c + V(0, size.y / 2, 0), size);
}

std::shared_ptr<ModelAsset> industrial(const std::string& name, const nlohmann::json& d) {
    Kit k;
    k.name = name;
    Rng r(d.value("seed", 2u));
    const float S = d.value("size", 60.0f);
    k.material("Ground", mat(name + "_Ground",
                             ArtTextures::get(ArtTextures::recipe("ground", rgb(0.32f, 0.31f, 0.3f), rgb(0.2f, 0.2f, 0.19f), 8),
                                              [name] {
                                                  return ProcTexture::ground(name + "_ground", rgb(0.32f, 0.31f, 0.3f),
                                                                             rgb(0.2f, 0.2f, 0.19f), 8);
                                              }),
                             0.15f));
    k.material("Corrugated", mat(name + "_Corrugated",
                                 ArtTextures::get(ArtTextures::recipe("corrugated", 3),
                                                  [name] { return ProcTexture::corrugated(name + "_corr", 3); }),
                                 0.3f));
    k.material("Crate", mat(name + "_Crate",
                            ArtTextures::get(ArtTextures::recipe("planks", rgb(0.75f, 0.6f, 0.4f), 5),
                                             [name] { return ProcTexture::planks(name + "_crate", rgb(0.75f, 0.6f, 0.4f), 5); }),
                            0.05f));
    k.material("Metal", mat(name + "_Metal",
                            ArtTextures::get(ArtTextures::recipe("metal", 0.5f, 7),
                                             [name] { return ProcTexture::metal(name + "_metal", 0.5f, 7); }),
                            0.3f));
    auto glow = std::make_shared<Material>(name + "_Glow");
    glow->lit = false;
    k.material("LampGlow", glow);
    // No thickness, so the yard is one flat sheet without side faces; the solid box below does the
    // colliding.
    slab(k.m("Ground"), -S / 2, -S / 2, S / 2, S / 2, 0, 6.0f, 0);
    k.solid({0, -0.5f, 0}, {S, 1, S});
    glm::vec4 cols[] = {rgb(0.6f, 0.2f, 0.12f), rgb(0.15f, 0.3f, 0.5f), rgb(0.2f, 0.4f, 0.25f), rgb(0.7f, 0.55f, 0.15f),
                        rgb(0.45f, 0.45f, 0.45f)};
    // container stacks along the sides
    for (int i = 0; i < 5; ++i) {
        // Steps of 7 m against containers about 6.1 m long leave a gap of nearly a metre. The row
        // on the other side is shifted by 2 m.
        float z = -20 + float(i) * 7;
        container(k, {-18, 0, z}, 0, cols[r.range(0, 5)]);
        if (r.value() < 0.6f) {
            // Drawn one after the other: the order of a call's arguments is not fixed, and the
            // yard must come out the same from every compiler.
            int colour = r.range(0, 5);
            float shift = r.range(-0.3f, 0.3f);
            container(k, {-18, 2.6f, z + shift}, 0, cols[colour]);
        }
        container(k, {18, 0, z + 2}, 0, cols[r.range(0, 5)]);
    }
    container(k, {-6, 0, 10}, 90, cols[1]);
    container(k, {5, 0, -8}, 70, cols[0]);
    // Rests on the container before it, turned 15 degrees further. Both yaws count as across, so
    // their colliders stack exactly.
    container(k, {5, 2.6f, -8}, 85, cols[3]);
    for (int i = 0; i < 10; ++i) {
        // Braces keep the x draw before the z draw.
        V c{r.range(-12.0f, 12.0f), 0, r.range(-15.0f, 15.0f)};
        float s = r.range(0.9f, 1.4f);
        crate(k, c, s, r.range(0.0f, 90.0f));
        // The upper crate is 0.8 times as large and starts at the lower one's top. Its yaw is
        // drawn only if it exists, so the later draws depend on this outcome.
        if (r.value() < 0.4f) crate(k, c + V(0, s, 0), s * 0.8f, r.range(0.0f, 90.0f));
    }
    warehouse(k, {0, 0, 26}, {22, 8, 12});
    floodlight(k, "Floodlight_1", {-10, 0, -22}, 30);
    floodlight(k, "Floodlight_2", {12, 0, 12}, 210);
    floodlight(k, "Floodlight_3", {-12, 0, 14}, 150);
    floodlight(k, "Floodlight_4", {12, 0, -18}, -40);
    floodlight(k, "Floodlight_5", {0, 0, 2}, 0);
    return k.done();
}

void tree(Kit& k, V c, float h, Rng& r) {
    auto& t = k.m("Bark");
    t.color(glm::vec4(1));
    t.push(trs(c, {0, r.range(0.0f, 360.0f), 0}));
    // Pairs of radius and height: the trunk thins from 0.32 m at the foot to 0.03 m at full
    // height.
    t.lathe({{0.32f, 0}, {0.22f, 0.4f}, {0.17f, h * 0.5f}, {0.1f, h * 0.85f}, {0.03f, h}}, 8, false, 2);
    // two bare branches
    t.loft({0, h * 0.55f, 0}, {0.9f, h * 0.75f, 0.3f}, 2, 5, [](float q) { return glm::vec2(0.07f * (1 - q) + 0.01f); });
    t.loft({0, h * 0.65f, 0}, {-0.7f, h * 0.9f, -0.4f}, 2, 5, [](float q) { return glm::vec2(0.06f * (1 - q) + 0.01f); });
    t.pop();
    auto& f = k.m("Leaves");
    for (int i = 0; i < 3; ++i) {
        V p = c + V(r.range(-0.7f, 0.7f), h * (0.65f + 0.12f * float(i)), r.range(-0.7f, 0.7f));
        // Leaf clumps shrink upwards and scale with the tree: at h = 7 the radii are 1.8, 1.45 and
        // 1.1 m.
        float rad = (1.8f - 0.35f * float(i)) * h / 7.0f;
        // Drawn once per clump and shared by its vertices. A new seed per vertex would tear the
        // surface apart instead of giving smooth bumps.
        std::uint32_t sd = r.next();
        float g = r.range(0.75f, 1.1f);
        f.color(rgb(g, g, g));
        f.push(glm::translate(glm::mat4(1.0f), p));
        f.deformedSphere(6, 9, [&](const V& dd) {
            // The offset of 5 keeps both noise coordinates above zero for directions of unit
            // length.
            float n = noise(dd.x * 2 + 5, dd.z * 2 + dd.y * 3 + 5, 1000, sd);
            return dd * rad * V(1.0f, 0.8f, 1.0f) * (0.75f + 0.5f * n);
        });
        f.pop();
    }
    // A thin box up to 80 percent of the height, 5.6 m for a 7 m tree; the crown itself does not
    // collide.
    k.solid(c + V(0, h * 0.4f, 0), {0.5f, h * 0.8f, 0.5f});
}

// The two ends must differ, since the direction is divided by the length.
void fence(Kit& k, V a, V b) {
    auto& m = k.m("Planks");
    V d = b - a;
    float len = glm::length(d);
    // A 22 m fence gets int(8.8) + 1 = 9 posts, 2.75 m apart. The minimum of two puts a post at
    // both ends and keeps the division by posts - 1 from hitting zero.
    int posts = std::max(2, int(len / 2.5f) + 1);
    V dir = d / len;
    // x comes first because a yaw of 0 points along +z: a fence running along +x gets 90.
    float yaw = std::atan2(dir.x, dir.z) * 180 / kPi;
    for (int i = 0; i < posts; ++i) {
        V p = a + d * (float(i) / float(posts - 1));
        m.color(rgb(0.6f, 0.55f, 0.5f));
        // Leans the posts by -2, 0, 2, -1, 1 degrees in turn. It looks irregular but takes nothing
        // from the random stream.
        m.push(trs(p, {0, yaw, float((i * 7) % 5) - 2.0f}));
        m.box({0, 0.6f, 0}, {0.12f, 1.2f, 0.12f}, 0.5f);
        m.pop();
    }
    m.color(rgb(0.8f, 0.75f, 0.7f));
    for (float y : {0.45f, 0.95f}) {
        m.push(trs((a + b) * 0.5f + V(0, y, 0), {0, yaw, 0}));
        m.box({0, 0, 0}, {0.04f, 0.14f, len}, 0.5f);
        m.pop();
    }
    bool alongZ = std::abs(dir.z) > std::abs(dir.x);
    // One box over the whole length, which fits fences that run along x or z, as the ones in this
    // kit do.
    k.solid((a + b) * 0.5f + V(0, 0.6f, 0), alongZ ? V(0.2f, 1.2f, len) : V(len, 1.2f, 0.2f));
}

void barn(Kit& k, V c) {
    auto& m = k.m("BarnWood");
    const V s{10, 5, 14};
    m.color(rgb(0.7f, 0.2f, 0.14f));
    m.push(trs(c));
    m.box({0, s.y / 2, 0}, s, 0.25f);
    // gable: a prism as a tapered box squeezed along x
    m.taperedBox({0, s.y + 1.75f, 0}, {s.x, 3.5f, s.z}, {0.02f, 1});
    m.color(rgb(0.9f, 0.88f, 0.82f));
    // white trim of the big door (X brace)
    m.box({0, 1.75f, -s.z / 2 - 0.06f}, {4.0f, 3.5f, 0.05f}, 0.25f);
    m.color(rgb(0.55f, 0.15f, 0.1f));
    // The layers of the door step outwards, at 0.06, 0.1 and 0.14 m from the wall, so they do not
    // flicker against each other. This panel is 0.4 m smaller than the trim, leaving a 0.2 m pale
    // border.
    m.box({0, 1.75f, -s.z / 2 - 0.1f}, {3.6f, 3.1f, 0.05f}, 0.25f);
    m.color(rgb(0.9f, 0.88f, 0.82f));
    m.push(trs({0, 1.75f, -s.z / 2 - 0.14f}, {0, 0, 41}));
    m.box({0, 0, 0}, {0.2f, 4.6f, 0.04f});
    m.pop();
    m.push(trs({0, 1.75f, -s.z / 2 - 0.14f}, {0, 0, -41}));
    m.box({0, 0, 0}, {0.2f, 4.6f, 0.04f});
    m.pop();
    m.pop();
    auto& roof = k.m("Roof");
    roof.color(rgb(0.3f, 0.3f, 0.32f));
    // With 0.4 m of overhang the half width is 5.4 m; the rise of 3.5 m matches the gable. That
    // gives roof panels about 6.4 m long at about 33 degrees.
    const float half = s.x / 2 + 0.4f, rise = 3.5f;
    float slope = std::sqrt(half * half + rise * rise);
    float ang = std::atan2(rise, half) * 180 / kPi;
    for (int side = -1; side <= 1; side += 2) {
        // Centred halfway between ridge and eave and tilted the opposite way on each side, so the
        // outer edges point down. The 0.12 m lift keeps the panel above the gable.
        roof.push(trs(c + V(float(side) * half / 2, s.y + rise / 2 + 0.12f, 0), {0, 0, float(-side) * ang}));
        roof.box({0, 0, 0}, {slope, 0.12f, s.z + 0.8f}, 0.25f);
        roof.pop();
    }
    auto& g = k.m("LampGlow");
    g.color(rgb(1.0f, 0.75f, 0.4f));
    g.box(c + V(3.2f, 3.2f, -s.z / 2 - 0.05f), {1.0f, 0.8f, 0.04f});
    k.light("BarnLamp", c + V(3.2f, 3.6f, -s.z / 2 - 1.2f), {2, rgb(1.0f, 0.7f, 0.4f), 1.6f, 9, 30});
    // Covers the walls up to 5 m, door included; the gable and roof above have no collider.
    k.solid(c + V(0, s.y / 2, 0), s);
}

void grave(Kit& k, V c, Rng& r) {
    auto& m = k.m("Stone");
    float tilt = r.range(-8.0f, 8.0f);
    m.color(glm::vec4(r.range(0.7f, 1.0f)));
    m.push(trs(c, {r.range(-5.0f, 5.0f), r.range(-10.0f, 10.0f), tilt}));
    // The bound is exclusive, so the three shapes have equal chances.
    int kind = r.range(0, 3);
    if (kind == 0) { // rounded headstone
        m.box({0, 0.4f, 0}, {0.6f, 0.8f, 0.14f}, 1.5f);
        m.cylinder({0, 0.8f, -0.07f}, {0, 0.8f, 0.07f}, 0.3f, 12);
    } else if (kind == 1) { // cross
        m.box({0, 0.6f, 0}, {0.14f, 1.2f, 0.12f}, 1.5f);
        m.box({0, 0.85f, 0}, {0.6f, 0.14f, 0.12f}, 1.5f);
    } else { // slab with a plinth
        m.box({0, 0.1f, 0}, {0.8f, 0.2f, 0.3f}, 1.5f);
        m.taperedBox({0, 0.6f, 0}, {0.55f, 0.8f, 0.16f}, {0.8f, 1}, {0, 0});
    }
    m.pop();
    auto& g = k.m("Ground");
    g.color(rgb(0.45f, 0.38f, 0.3f)); // a mound of dug earth
    g.push(glm::translate(glm::mat4(1.0f), c + V(0, 0, -1.0f)));
    // Clamping y flattens the underside to about 1 cm below ground, while the top rises 0.18 m.
    // The mound is about 1.9 m long.
    g.deformedSphere(4, 8, [](const V& dd) { return V(dd.x * 0.5f, std::max(dd.y, -0.05f) * 0.18f, dd.z * 0.95f); });
    g.pop();
    // The same builder holds the grass, so the earth tint is put back to white for whatever is
    // added next.
    g.color(glm::vec4(1));
    // Covers the upright stone and not the mound, which can be walked over.
    k.solid(c + V(0, 0.5f, 0), {0.7f, 1.0f, 0.3f});
}

std::shared_ptr<ModelAsset> outskirts(const std::string& name, const nlohmann::json& d) {
    Kit k;
    k.name = name;
    Rng r(d.value("seed", 3u));
    const float S = d.value("size", 70.0f);
    k.material("Ground", mat(name + "_Ground",
                             ArtTextures::get(ArtTextures::recipe("ground", rgb(0.2f, 0.27f, 0.14f), rgb(0.3f, 0.26f, 0.17f), 21),
                                              [name] {
                                                  return ProcTexture::ground(name + "_grass", rgb(0.2f, 0.27f, 0.14f),
                                                                             rgb(0.3f, 0.26f, 0.17f), 21);
                                              }),
                             0.05f));
    k.material("Dirt", mat(name + "_Dirt",
                           ArtTextures::get(ArtTextures::recipe("ground", rgb(0.36f, 0.3f, 0.22f), rgb(0.24f, 0.2f, 0.15f), 22),
                                            [name] {
                                                return ProcTexture::ground(name + "_dirt", rgb(0.36f, 0.3f, 0.22f),
                                                                           rgb(0.24f, 0.2f, 0.15f), 22);
                                            }),
                           0.05f));
    k.material("Bark",
               mat(name + "_Bark", ArtTextures::get("bark", [name] { return ProcTexture::bark(name + "_bark"); }), 0.05f));
    k.material("Leaves", mat(name + "_Leaves",
                             ArtTextures::get("leaves", [name] { return ProcTexture::leaves(name + "_leaves"); }), 0.05f));
    k.material("Planks",
               mat(name + "_Planks",
                   ArtTextures::get(ArtTextures::recipe("planks", rgb(0.5f, 0.42f, 0.32f), 11),
                                    [name] { return ProcTexture::planks(name + "_planks", rgb(0.5f, 0.42f, 0.32f), 11); }),
                   0.05f));
    k.material("BarnWood",
               mat(name + "_BarnWood",
                   ArtTextures::get(ArtTextures::recipe("planks", rgb(1.0f, 1.0f, 1.0f), 12),
                                    [name] { return ProcTexture::planks(name + "_barn", rgb(1.0f, 1.0f, 1.0f), 12); }),
                   0.05f));
    k.material("Roof", mat(name + "_Roof",
                           ArtTextures::get(ArtTextures::recipe("corrugated", 13),
                                            [name] { return ProcTexture::corrugated(name + "_roof", 13); }),
                           0.2f));
    k.material("Stone",
               mat(name + "_Stone", ArtTextures::get("stone", [name] { return ProcTexture::stone(name + "_stone"); }), 0.1f));
    auto glow = std::make_shared<Material>(name + "_Glow");
    glow->lit = false;
    k.material("LampGlow", glow);
    slab(k.m("Ground"), -S / 2, -S / 2, S / 2, S / 2, 0, 5.0f, 0);
    // a dirt track down the middle, slightly above the grass
    slab(k.m("Dirt"), -2.5f, -S / 2, 2.5f, S / 2, 0.02f, 4.0f, 0);
    k.solid({0, -0.5f, 0}, {S, 1, S});
    // Eighteen tries alternating between the two sides, so the number of trees depends on how many
    // fall on the graveyard.
    for (int i = 0; i < 18; ++i) {
        float side = i % 2 == 0 ? 1.0f : -1.0f;
        // Starts 6 m from the middle to keep the track free and stays 3 m inside the edge: with S
        // = 70, x lies between 6 and 32 m on either side.
        V c{side * r.range(6.0f, S / 2 - 3), 0, r.range(-S / 2 + 3, S / 2 - 3)};
        // Drops the tree before its height is drawn. A spot at (-15, 10) is skipped, one at (-15,
        // -10) is kept.
        if (c.x < -8 && c.x > -30 && c.z > 2 && c.z < 26) continue; // the graveyard
        tree(k, c, r.range(5.0f, 9.0f), r);
    }
    // This run and the next meet at (4, -8) and screen the barn from the track and from the +z
    // side.
    fence(k, {4, 0, -30}, {4, 0, -8});
    fence(k, {4, 0, -8}, {16, 0, -8});
    fence(k, {-4, 0, -30}, {-4, 0, -2});
    barn(k, {14, 0, -20});
    // graveyard behind a low stone wall
    for (int gx = 0; gx < 5; ++gx)
        for (int gz = 0; gz < 4; ++gz) {
            // Leaves about 15 in 100 plots empty, so the rows look less regular.
            if (r.value() < 0.15f) continue;
            // Plots are 2.2 m apart in x and 3.5 m in z, with up to 0.3 m of jitter. The position
            // is drawn before the call, ahead of the draws inside it.
            grave(k, {-12.0f - float(gx) * 2.2f + r.range(-0.3f, 0.3f), 0, 6.0f + float(gz) * 3.5f + r.range(-0.3f, 0.3f)}, r);
        }
    auto& wall = k.m("Stone");
    wall.color(rgb(0.6f, 0.6f, 0.58f));
    wall.box({-8.5f, 0.45f, 14}, {0.5f, 0.9f, 20}, 1.0f);
    wall.box({-18.5f, 0.45f, 3.5f}, {20, 0.9f, 0.5f}, 1.0f);
    // The colliders repeat the centres and sizes of the two wall boxes above, so change them
    // together.
    k.solid({-8.5f, 0.45f, 14}, {0.5f, 0.9f, 20});
    k.solid({-18.5f, 0.45f, 3.5f}, {20, 0.9f, 0.5f});
    // a lantern post by the graveyard gate
    auto& m = k.m("Planks");
    m.color(rgb(0.4f, 0.35f, 0.3f));
    m.box({-7.5f, 1.5f, 3.0f}, {0.15f, 3.0f, 0.15f});
    auto& g = k.m("LampGlow");
    g.color(rgb(1.0f, 0.7f, 0.35f));
    g.box({-7.5f, 3.1f, 3.0f}, {0.25f, 0.3f, 0.25f});
    k.light("GateLantern", {-7.5f, 3.0f, 2.6f}, {2, rgb(1.0f, 0.65f, 0.3f), 1.8f, 12, 30});
    return k.done();
}

} // namespace

// Passes the kit functions on under their asset names without calling them; a kit gets built when
// its function is called with the name and the settings.
void KitBuilder::registerAll(const std::function<void(const std::string&, ArtLibrary::Builder)>& add) {
    add("kit_city", city);
    add("kit_industrial", industrial);
    add("kit_outskirts", outskirts);
}

} // namespace gs::art
