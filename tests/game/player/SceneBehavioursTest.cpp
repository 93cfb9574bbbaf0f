// The small scene behaviours on the engine's own components: a navigation agent sent on its
// way, a material repainted and a light switched, a level strip's scroll bar snapping to a slot.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/player/ColorChange.h"
#include "game/player/JumpTest.h"
#include "game/player/swipe.h"
#include "platform/app/Input.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Assets.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Scrollbar.h"

namespace {

// Works on a bare world without the play scene, so each test creates every object it needs.
class SceneBehavioursTest : public ::testing::Test {
protected:
    void SetUp() override {
        gs::World::get().reset();
        gs::Input::Install();
        gs::Input::Reset();
    }
    void TearDown() override {
        gs::World::get().reset();
        // The navigation mesh is shared by the whole process, so it is cleared on its own to keep
        // one test's ground out of the next.
        gs::NavMesh::Clear();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) gs::World::get().step(1.0 / 60.0);
    }
};

TEST_F(SceneBehavioursTest, JumpTestSendsItsAgentToTheMarkedPoint) {
    std::vector<glm::vec3> v = {{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}};
    gs::NavMeshBuildSettings settings;
    settings.cellSize = 0.5f;
    // Two triangles share the diagonal from (-20, -20) to (20, 20) and make a flat 40 x 40 square.
    // Their winding gives normals that point up.
    gs::NavMesh::BuildFromTriangles(v, {0, 1, 2, 0, 2, 3}, settings);

    auto* mark = gs::GameObject::Create("Landing");
    mark->transform()->position({6, 0, 4});
    auto* jumper = gs::GameObject::Create("Jumper");
    auto* agent = jumper->AddComponent<gs::NavMeshAgent>();
    auto* jt = jumper->AddComponent<JumpTest>();
    // The target is set before the first frame, so it is there when JumpTest first runs.
    jt->_tPos = mark->transform();
    frames(2);
    EXPECT_TRUE(agent->hasPath());
    // The tolerance is one mesh cell, 0.5.
    EXPECT_NEAR(agent->destination().x, 6.f, 0.5f);
    EXPECT_NEAR(agent->destination().z, 4.f, 0.5f);
}

TEST_F(SceneBehavioursTest, ColorChangeRepaintsTheMaterialAndSwitchesTheLight) {
    // The textures are compared by pointer, so one pixel each is enough. ColorChange is given the
    // registered names, not the names passed to the constructors.
    auto paint = std::make_shared<gs::Texture2D>(1, 1, "paint");
    auto glow = std::make_shared<gs::Texture2D>(1, 1, "glow");
    auto dark = std::make_shared<gs::Texture2D>(1, 1, "dark");
    gs::Assets::registerTexture("test_paint", paint);
    gs::Assets::registerTexture("test_glow", glow);
    gs::Assets::registerTexture("test_dark", dark);

    struct Case {
        bool lightOn;
        std::shared_ptr<gs::Texture2D> illum;
    } cases[] = {{true, glow}, {false, dark}};
    // The world is not reset between cases; each one makes its own body, lamp and swatch and links
    // them directly, so the earlier objects don't matter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lightOn ? "light on" : "light off");
        auto* body = gs::GameObject::Create("Body");
        auto* renderer = body->AddComponent<gs::MeshRenderer>();
        auto shared = std::make_shared<gs::Material>();
        renderer->sharedMaterial(shared);
        auto* lamp = gs::GameObject::Create("Lamp");
        auto* light = lamp->AddComponent<gs::Light>();
        // The lamp starts off, so the first case proves it gets switched on and the second that it
        // stays off.
        lamp->SetActive(false);
        auto* cc = gs::GameObject::Create("Swatch")->AddComponent<ColorChange>();
        cc->ColorMaterial = body;
        cc->CharLight = lamp;
        cc->ColorTexture = "test_paint";
        cc->TextureIlum = "test_glow";
        cc->TextureNoilum = "test_dark";
        cc->SetLightOn = c.lightOn;
        cc->LightColor = {1, 0.5f, 0, 1};

        // Called directly in place of a click, with no frame afterwards, so all the changes
        // checked below must happen within this call.
        cc->OnMouseUpAsButton();
        // Read again from the renderer, because the click replaces the material instead of editing
        // the shared one.
        auto m = renderer->sharedMaterial();
        EXPECT_NE(m, shared) << "the character gets a material of its own";
        EXPECT_EQ(m->GetTexture("_MainTex"), paint);
        EXPECT_EQ(m->GetTexture("_Illum"), c.illum);
        // The colour is set in both cases, even when the lamp itself stays off.
        EXPECT_EQ(light->color, glm::vec4(1, 0.5f, 0, 1));
        EXPECT_EQ(lamp->activeSelf(), c.lightOn);
        EXPECT_EQ(shared->GetTexture("_MainTex"), nullptr) << "other characters keep their paint";
    }
}

TEST_F(SceneBehavioursTest, SwipeSnapsTheScrollBarToTheNearestSlotAndGlidesToAPressedOne) {
    auto* barObj = gs::GameObject::Create("Scrollbar");
    auto* bar = barObj->AddComponent<gs::Scrollbar>();
    auto* strip = gs::GameObject::Create("Strip");
    std::vector<gs::GameObject*> slots;
    // Five slots divide the bar into four steps of 1 / 4, so they sit at 0, 0.25, 0.5, 0.75 and 1.
    // The border between slots 1 and 2 is 0.375, which puts 0.3 on slot 1's side.
    for (int i = 0; i < 5; ++i) {
        auto* s = gs::GameObject::Create("Slot");
        s->transform()->SetParent(strip->transform(), false);
        slots.push_back(s);
    }
    auto* sw = strip->AddComponent<swipe>();
    sw->scrollbar = barObj;

    bar->value(0.3f); // between slots 1 (0.25) and 2 (0.5), nearer 1
    frames(1);        // a finger lifted: the strip reads the bar
    // Sets the strip's own position to the bar's, as a drag would have left it; the snap then
    // starts from there.
    sw->scroll_pos = bar->value();
    // The bar glides instead of jumping, so it gets two seconds to settle.
    frames(120);
    EXPECT_NEAR(bar->value(), 0.25f, 0.01f);

    sw->WhichBtnClicked(slots[3]);
    frames(60);
    // Slot 3 is at 0.75 and the glide starts near 0.25, so after one second the bar must be past
    // the halfway point; the exact position is checked only after two more.
    EXPECT_GT(bar->value(), 0.5f) << "the bar glides towards the pressed slot";
    frames(120);
    EXPECT_NEAR(bar->value(), 0.75f, 0.01f);
    EXPECT_NEAR(sw->barValue(), bar->value(), 1e-6f);
}

} // namespace
