// Light baked into the level kits: cutting keeps the surface whole and its texture where it
// was, the baked lamp matches the lamp the renderer draws per pixel, it is not counted twice,
// and moving lights still light baked surfaces.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

#include "platform/art/ArtLibrary.h"
#include "platform/art/GeneratedModel.h"
#include "platform/art/LightBaker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Module.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"

using namespace gs;
using namespace gs::art;

namespace {

// A quad from a to c (corners a, b, c, d in order), uv in metres along its two sides.
std::shared_ptr<Mesh> quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    auto m = std::make_shared<Mesh>("quad");
    m->vertices({a, b, c, d});
    m->normals({normal, normal, normal, normal});
    const float u = glm::length(b - a), v = glm::length(d - a);
    m->uv({{0, 0}, {u, 0}, {u, v}, {0, v}});
    m->colors({glm::vec4(1), glm::vec4(1), glm::vec4(1), glm::vec4(1)});
    m->triangles({0, 1, 2, 0, 2, 3});
    return m;
}

float area(const Mesh& m) {
    float sum = 0;
    const auto& v = m.vertices();
    const auto& t = m.GetTriangles(0);
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        sum += 0.5f * glm::length(glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]));
    return sum;
}

PartNode lamp(glm::vec3 at, float range, float intensity, glm::vec4 color = glm::vec4(1)) {
    PartNode n;
    n.name = "Lamp";
    n.position = at;
    n.hasLight = true;
    n.light.type = int(LightType::Point);
    n.light.color = color;
    n.light.intensity = intensity;
    n.light.range = range;
    return n;
}

TEST(LightBaker, CuttingKeepsTheSurfaceItsTextureAndLeavesNoCrack) {
    // A closed box straddling cell and piece lines in every direction: every edge of the cut
    // surface must still be shared by exactly two triangles (a crack or a T-junction leaves
    // edges with one), the area must stay, and each corner's uv must stay on its face's mapping.
    auto box = std::make_shared<Mesh>("box");
    {
        std::vector<glm::vec3> v, n;
        std::vector<glm::vec2> uv;
        std::vector<std::uint32_t> idx;
        const glm::vec3 lo(-3.3f, -0.7f, 1.9f), hi(4.1f, 5.2f, 13.6f);
        auto face = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
            const glm::vec3 nn = glm::normalize(glm::cross(b - a, d - a));
            auto base = std::uint32_t(v.size());
            for (glm::vec3 p : {a, b, c, d}) {
                v.push_back(p);
                n.push_back(nn);
                uv.push_back({glm::dot(p - a, glm::normalize(b - a)), glm::dot(p - a, glm::normalize(d - a))});
            }
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        };
        glm::vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                          {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
        face(p[0], p[1], p[2], p[3]);
        face(p[4], p[7], p[6], p[5]);
        face(p[0], p[4], p[5], p[1]);
        face(p[1], p[5], p[6], p[2]);
        face(p[2], p[6], p[7], p[3]);
        face(p[3], p[7], p[4], p[0]);
        box->vertices(v);
        box->normals(n);
        box->uv(uv);
        box->triangles(idx);
    }
    const float wholeArea = area(*box);
    PartNode l = lamp({0, 3, 5}, 8, 1);
    for (bool bake : {false, true}) {
        SCOPED_TRACE(bake ? "baked" : "cells only");
        std::vector<const PartNode*> lamps;
        if (bake) lamps.push_back(&l);
        auto cells = LightBaker::cutIntoCells(*box, 5.0f, "box", lamps, 1.25f, "Box");
        ASSERT_GT(cells.size(), 2u);
        float cutArea = 0;
        std::map<std::tuple<float, float, float, float, float, float>, int> edges;
        for (const auto& [key, m] : cells) {
            cutArea += area(*m);
            EXPECT_EQ(m->hasBakedLight(), bake);
            if (bake) {
                EXPECT_EQ(m->lightBakedFrom(), "Box");
            }
            const auto& v = m->vertices();
            for (std::size_t i = 0; i < v.size(); ++i) {
                // Every cell holds what lies in it (its pieces' corners are on or inside it).
                EXPECT_GE(v[i].x, float(key.first) * 5.0f - 1e-4f);
                EXPECT_LE(v[i].x, float(key.first + 1) * 5.0f + 1e-4f);
                EXPECT_GE(v[i].z, float(key.second) * 5.0f - 1e-4f);
                EXPECT_LE(v[i].z, float(key.second + 1) * 5.0f + 1e-4f);
            }
            const auto& t = m->GetTriangles(0);
            for (std::size_t i = 0; i + 2 < t.size(); i += 3)
                for (int e = 0; e < 3; ++e) {
                    glm::vec3 a = v[t[i + std::size_t(e)]], b = v[t[i + std::size_t((e + 1) % 3)]];
                    auto ka = std::make_tuple(a.x, a.y, a.z), kb = std::make_tuple(b.x, b.y, b.z);
                    if (kb < ka) std::swap(ka, kb);
                    ++edges[std::tuple_cat(ka, kb)];
                }
            // A corner of a face keeps the uv of its place on the face: the texture does not move.
            for (std::size_t i = 0; i < v.size(); ++i) {
                const glm::vec3 nrm = m->normals()[i];
                if (std::abs(nrm.y) > 0.9f && nrm.y < 0) { // the bottom face, a = lo corner, b along x
                    EXPECT_NEAR(m->uv()[i].x, v[i].x + 3.3f, 1e-3f);
                    EXPECT_NEAR(m->uv()[i].y, v[i].z - 1.9f, 1e-3f);
                }
            }
        }
        EXPECT_NEAR(cutArea, wholeArea, wholeArea * 1e-4f);
        int open = 0;
        for (const auto& [e, n] : edges)
            if (n != 2) ++open;
        EXPECT_EQ(open, 0) << "edges not shared by two triangles: a crack in the cut surface";
    }
}

TEST(LightBaker, KitLampsAreMarkedBakedAndEveryLitKitMeshCarriesThem) {
    // A lamp marked baked but missing from a mesh would leave that mesh dark; a lamp baked into a
    // mesh but not marked would light it twice.
    ArtLibrary::install();
    for (const char* kit : {"Kit_CityStreet", "Kit_IndustrialYard", "Kit_Outskirts"}) {
        SCOPED_TRACE(kit);
        auto m = ArtLibrary::model(kit);
        ASSERT_TRUE(m);
        int lamps = 0, baked = 0;
        for (const PartNode& n : m->nodes) {
            if (n.hasLight) {
                ++lamps;
                EXPECT_TRUE(n.light.baked) << n.name;
            }
            if (n.mesh && !n.materials.empty() && n.materials[0]->lit) {
                ++baked;
                EXPECT_TRUE(n.mesh->hasBakedLight()) << n.name;
                EXPECT_EQ(n.mesh->lightBakedFrom(), kit) << n.name;
            }
        }
        EXPECT_GT(lamps, 0);
        EXPECT_GT(baked, 0);
    }
    // The placed kit: its lamps name the model its meshes were baked from, which is how the
    // renderer knows to leave them out of those meshes' per-pixel lights.
    World::get().reset();
    auto* g = GameObject::Create("Kit");
    g->SetActive(false); // built below, once it names its model
    auto* model = g->AddComponent<GeneratedModel>();
    model->model = "Kit_CityStreet";
    model->physics = false;
    ASSERT_TRUE(model->Build());
    int lights = 0;
    for (Light* l : g->GetComponentsInChildren<Light>(true)) {
        ++lights;
        EXPECT_EQ(l->bakedInto, "Kit_CityStreet");
    }
    EXPECT_GT(lights, 0);
    for (MeshFilter* f : g->GetComponentsInChildren<MeshFilter>(true))
        if (f->sharedMesh()->hasBakedLight()) {
            EXPECT_EQ(f->sharedMesh()->lightBakedFrom(), "Kit_CityStreet");
        }
    World::get().reset();
}

// ---- drawn ----

constexpr int kW = 320, kH = 240;

class LightBakerDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RenderSystem::hasContext()) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            AppConfig c;
            c.offscreen = true;
            c.width = kW;
            c.height = kH;
            std::string why;
            if (!RenderSystem::createContext(c, &why)) GTEST_SKIP() << "no GL context could be made: " << why;
        }
        World::get().reset();
        RenderSettings::resetToDefaults();
        RenderSettings::current().ambientLight = {0.05f, 0.05f, 0.05f, 1.0f};
        Screen::setSize(kW, kH);
        auto* camObj = GameObject::Create("Main Camera");
        cam = camObj->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = {0, 0, 0, 1};
        camObj->transform()->position({0, 0, -6});
        mat = std::make_shared<Material>("grey");
        mat->color({0.5f, 0.5f, 0.5f, 1});
        mat->SetFloat("_Glossiness", 0.0f);
    }
    // Linear fog from 2 m to 12 m in a colour of its own, so a wrong fog term shows in every
    // channel.
    static void linearFog() {
        auto& rs = RenderSettings::current();
        rs.fog = true;
        rs.fogMode = FogMode::Linear;
        rs.fogStartDistance = 2;
        rs.fogEndDistance = 12;
        rs.fogColor = {0.3f, 0.1f, 0.2f, 1};
    }

    // A wall facing the camera at z = 0, 8 m across, cut and baked with `lamps` when baked.
    GameObject* wall(const std::vector<const PartNode*>& lamps, bool baked) {
        auto mesh = quad({-4, -4, 0}, {-4, 4, 0}, {4, 4, 0}, {4, -4, 0}, {0, 0, -1});
        auto* g = GameObject::Create("Wall");
        if (!baked) {
            g->AddComponent<MeshFilter>()->sharedMesh(mesh);
            g->AddComponent<MeshRenderer>()->sharedMaterial(mat);
            return g;
        }
        for (auto& [key, cell] : LightBaker::cutIntoCells(*mesh, 4.0f, "wall", lamps, 1.0f, "TestKit")) {
            auto* c = GameObject::Create("Cell");
            c->transform()->SetParent(g->transform(), false);
            c->AddComponent<MeshFilter>()->sharedMesh(cell);
            c->AddComponent<MeshRenderer>()->sharedMaterial(mat);
        }
        return g;
    }
    Light* light(const PartNode& n, const std::string& bakedInto) {
        auto* g = GameObject::Create("Light");
        g->transform()->position(n.position);
        auto* l = g->AddComponent<Light>();
        l->lightType = LightType(n.light.type);
        l->color = n.light.color;
        l->intensity = n.light.intensity;
        l->range = n.light.range;
        l->bakedInto = bakedInto;
        return l;
    }
    // Mean grey level of the frame at a world point.
    float greyAt(glm::vec3 world) {
        RenderSystem::renderFrame(false);
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(RenderSystem::readPixels(px, w, h));
        glm::vec3 s = cam->WorldToScreenPoint(world);
        const std::uint8_t* p = &px[(std::size_t(h - 1 - int(s.y)) * std::size_t(w) + std::size_t(int(s.x))) * 4];
        return (float(p[0]) + float(p[1]) + float(p[2])) / 3.0f;
    }

    Camera* cam = nullptr;
    std::shared_ptr<Material> mat;
};

TEST_F(LightBakerDrawTest, BakedLampAndFogLookLikeTheirPerPixelFormsAndTheLampCountsOnce) {
    const PartNode l = lamp({0.5f, 0.5f, -2.0f}, 6.0f, 1.5f);
    std::vector<const PartNode*> lamps{&l};
    linearFog(); // baked surfaces take the fog per vertex
    // Corners of the 1 m pieces, where Gouraud and per-pixel light meet exactly.
    const glm::vec3 points[] = {{0, 0, 0}, {1, 1, 0}, {-2, 1, 0}, {2, -3, 0}, {3, 3, 0}};
    std::vector<float> perPixel, baked;
    wall({}, false);
    light(l, "");
    for (glm::vec3 p : points) perPixel.push_back(greyAt(p));
    World::get().reset();
    SetUp();
    linearFog();
    wall(lamps, true);
    light(l, "TestKit"); // the kit's own lamp: in the vertices, and so not again per pixel
    for (glm::vec3 p : points) baked.push_back(greyAt(p));
    for (std::size_t i = 0; i < perPixel.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(baked[i], perPixel[i], 2.0f);
    }
    EXPECT_GT(perPixel[0], perPixel[4] + 20.0f) << "the lamp lights the wall near it";
}

// Baked surfaces take their colour, light and fog as two values per vertex; each way a material
// can blend or glow must come out as the same material drawn per pixel.
TEST_F(LightBakerDrawTest, EveryKindOfBakedMaterialLooksAsItDoesPerPixelInFog) {
    // Across each metre of the wall (u runs along y): opaque first, then a quarter alpha.
    auto tex = std::make_shared<Texture2D>(4, 4, "halves");
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, {0.8f, 0.6f, 0.4f, x < 2 ? 1.0f : 0.25f});
    tex->filterMode = FilterMode::Point;
    tex->mipmaps = false;
    tex->Apply();
    struct Case {
        const char* name;
        RenderMode mode;
        bool glowInAlpha;
    };
    const Case cases[] = {
        {"opaque", RenderMode::Opaque, false},           {"cutout", RenderMode::Cutout, false},
        {"transparent", RenderMode::Transparent, false}, {"additive", RenderMode::Additive, false},
        {"glow in the alpha", RenderMode::Opaque, true},
    };
    // A lamp far enough from the wall that its light is smooth across a piece: what differs
    // inside one is then how colour, light and fog are put together, not Gouraud shading.
    const PartNode l = lamp({0.5f, 0.5f, -5.0f}, 12.0f, 0.8f);
    std::vector<const PartNode*> lamps{&l};
    // Inside pieces as well as at their corners, on both halves of the texture.
    const glm::vec3 points[] = {{0, 0.25f, 0}, {0.5f, 0.75f, 0}, {-2.6f, 1.3f, 0}, {2.4f, -2.75f, 0}, {3.5f, 3.3f, 0}};
    auto setUp = [&](const Case& c) {
        RenderSettings::current().ambientLight = {0.25f, 0.2f, 0.15f, 1.0f}; // nothing reaches white
        linearFog();
        mat->mainTexture(tex);
        mat->color({0.9f, 1.0f, 0.8f, c.mode == RenderMode::Transparent ? 0.8f : 1.0f}); // below 1 is blended
        mat->renderMode = c.mode;
        mat->illumInMainAlpha = c.glowInAlpha;
        mat->SetColor("_EmissionColor", {0.6f, 0.3f, 0.0f, 1.0f});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> perPixel, baked;
        bool bakedDrawn = false;
        for (bool bake : {false, true}) {
            World::get().reset();
            SetUp();
            setUp(c);
            GameObject* w = wall(lamps, bake);
            light(l, bake ? "TestKit" : "");
            for (glm::vec3 p : points) (bake ? baked : perPixel).push_back(greyAt(p));
            for (MeshFilter* f : w->GetComponentsInChildren<MeshFilter>(true))
                bakedDrawn = bakedDrawn || (bake && f->sharedMesh()->hasBakedLight());
        }
        for (std::size_t i = 0; i < perPixel.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(baked[i], perPixel[i], 2.0f);
        }
        EXPECT_TRUE(bakedDrawn) << "the wall's pieces carry the lamp";
        if (c.mode == RenderMode::Cutout) {
            EXPECT_EQ(perPixel[1], 0.0f) << "the cut half shows the black behind";
        }
    }
}

TEST_F(LightBakerDrawTest, MovingLightsStillLightBakedSurfacesAndKitLampsLightOthers) {
    const PartNode l = lamp({-3, 0, -1.5f}, 3.0f, 1.5f);
    std::vector<const PartNode*> lamps{&l};
    wall(lamps, true);
    light(l, "TestKit");
    const glm::vec3 spot(2.5f, 0, 0);
    const float dark = greyAt(spot);
    // A torch that was never baked reaches the baked wall per pixel.
    PartNode torch = lamp({2.5f, 0, -1.5f}, 4.0f, 2.0f);
    Light* t = light(torch, "");
    const float lit = greyAt(spot);
    EXPECT_GT(lit, dark + 30.0f);
    t->gameObject()->SetActive(false);
    EXPECT_NEAR(greyAt(spot), dark, 1.0f);
    // An object that is not the kit's (a zombie, a prop) gets the kit's lamp per pixel.
    auto* other = GameObject::Create("Prop");
    other->transform()->position({-3, 0, -0.5f});
    other->transform()->localScale({1, 1, 0.1f});
    auto plain = quad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
    other->AddComponent<MeshFilter>()->sharedMesh(plain);
    other->AddComponent<MeshRenderer>()->sharedMaterial(mat);
    const float propLit = greyAt({-3, 0, -0.5f});
    EXPECT_GT(propLit, 0.05f * 0.5f * 255.0f + 30.0f) << "the kit's lamp lights what is not baked";
}

} // namespace
