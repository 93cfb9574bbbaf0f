/*
 * Draws small scenes offscreen at 640 x 360 and checks pixels read back from the frame, and also
 * the GPU side of textures, meshes, shaders and the context itself. The cases share one GL
 * context, made when first needed. The fixture resets the world and render settings before each
 * case. render() fills px, w and h, which at() and atWorld() then sample, so a case must render
 * before it looks at a pixel. Cases that switch the content folder or the context put a usable one
 * back.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "platform/app/Input.h"
#include "platform/core/Commands.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Module.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/io/PictureDecoder.h"
#include "platform/render/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/GpuMemory.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

using namespace gs;

namespace {

// Half of 1280 x 720 each way, so layouts made in that reference size appear at scale 0.5.
constexpr int kW = 640, kH = 360;

// Keeps the reason for a failed context beyond ensureContext, so that whichever test skips or
// fails can print it.
std::string gContextError;

// Used wherever a context is made here, so that a context made again has the same size as the
// first.
AppConfig offscreenConfig() {
    AppConfig c;
    c.offscreen = true;
    c.width = kW;
    c.height = kH;
    return c;
}

// Returns at once while a context exists, and otherwise tries to make one. On failure the reason
// is left in gContextError and the next call tries again.
bool ensureContext() {
    if (RenderSystem::hasContext()) return true;
    // SDL reads this variable when its video part starts, so it has to be set before the context
    // is created. It replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return RenderSystem::createContext(offscreenConfig(), &gContextError);
}

// Channels are 0 to 255 but held as int, so tests can add margins and subtract without wrapping
// round.
struct Rgb {
    int r, g, b;
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping leaves SetUp here, and the test's body is then not run, so nothing goes on to
        // use the null cam.
        if (!ensureContext()) GTEST_SKIP() << "no GL context could be made: " << gContextError;
        World::get().reset();
        RenderSettings::resetToDefaults();
        // The lit expectations count on this 0.2: albedo 0.8 under a full sun gives 0.8 x (0.2 +
        // 1) = 0.96.
        RenderSettings::current().ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
        Screen::setSize(kW, kH);
        UiSystem::install();
        auto* camObj = GameObject::Create("Main Camera");
        camObj->tag("MainCamera");
        cam = camObj->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = {0.1f, 0.1f, 0.15f, 1.0f};
        // Unrotated, the camera looks along +Z. The front of a unit box at the origin is at z =
        // -0.5, which is 4.5 from here.
        camObj->transform()->position({0, 0, -5});
    }

    std::shared_ptr<Material> material(glm::vec4 color, bool lit = true) {
        auto m = std::make_shared<Material>("test");
        m->color(color);
        m->lit = lit;
        // Without gloss no highlight is added, so a lit colour can be worked out as albedo times
        // light.
        m->SetFloat("_Glossiness", 0.0f);
        return m;
    }
    GameObject* box(const char* name, glm::vec3 pos, std::shared_ptr<Material> m, PrimitiveType type = PrimitiveType::Cube) {
        auto* g = Primitives::CreatePrimitive(type, name);
        g->transform()->position(pos);
        // Set as the shared material, so several objects can be given the very same one and a test
        // can tell sharing from copying.
        g->GetComponent<MeshRenderer>()->sharedMaterial(std::move(m));
        return g;
    }
    Light* sunAlongView() {
        auto* l = GameObject::Create("Sun")->AddComponent<Light>();
        l->lightType = LightType::Directional;
        return l; // shines along +Z: faces turned to the camera get all of it
    }

    // Draws a frame and replaces px, w and h with it. A test that compares two frames must copy px
    // before it calls this again. It returns void because ASSERT_TRUE can only be used in such a
    // function.
    void render() {
        RenderSystem::renderFrame(false);
        ASSERT_TRUE(RenderSystem::readPixels(px, w, h));
    }
    // Screen point (origin lower-left) to a pixel of the read-back frame.
    Rgb at(int x, int y) const {
        // The read-back frame has its top row first, with four bytes for each pixel, so y is
        // turned over: at(320, 340) in a frame 360 high reads row 19. There is no range check; x
        // and y must lie inside the frame.
        const std::uint8_t* p = &px[(std::size_t(h - 1 - y) * std::size_t(w) + std::size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb atWorld(glm::vec3 world) const {
        // Projects with cam, the main camera, whichever camera drew the pixel. The point must
        // therefore be one that cam has in view.
        glm::vec3 s = cam->WorldToScreenPoint(world);
        return at(int(s.x), int(s.y));
    }
    static void expectNear(Rgb got, Rgb want, int tol, const char* what) {
        EXPECT_NEAR(got.r, want.r, tol) << what;
        EXPECT_NEAR(got.g, want.g, tol) << what;
        EXPECT_NEAR(got.b, want.b, tol) << what;
    }
    // Rounds to the nearest byte, so 0.96 becomes 245 and 0.5 becomes 128. Values are not clamped;
    // callers pass 0 to 1.
    static Rgb rgb(float r, float g, float b) { return {int(r * 255 + 0.5f), int(g * 255 + 0.5f), int(b * 255 + 0.5f)}; }

    GameObject* canvas() {
        auto* g = GameObject::Create("Canvas");
        g->AddComponent<Canvas>();
        return g;
    }
    template <class G>
    G* uiElement(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
        auto* g = GameObject::Create(name);
        // The canvas is the parent that scales the element, so this comes before the layout
        // values. Passing false keeps the local values instead of preserving the place in the
        // world.
        g->transform()->SetParent(parent->transform(), false);
        auto* r = g->AddComponent<RectTransform>();
        // With both anchors at one point the element does not stretch with its parent, and
        // sizeDelta is simply its size. For example anchor (0.5, 0), position (0, 60) and size
        // (400, 40) on a 640 x 360 screen at scale 0.5 cover x 220 to 420 and y 20 to 40.
        r->anchorMin(anchor);
        r->anchorMax(anchor);
        r->sizeDelta(size);
        r->anchoredPosition(pos);
        return g->AddComponent<G>();
    }

    Camera* cam = nullptr;
    // The last frame read back, four bytes to a pixel, empty until render() has run.
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
};

// The fixture scene: a lit box, a half-transparent box in front of a wall, a text and a
// half-filled image, checked by pixel samples.
TEST_F(RenderTest, FixtureSceneDrawsLitTransparentTextAndFilledImage) {
    sunAlongView();
    box("LitBox", {-1.5f, 0.5f, 0}, material({0.8f, 0.2f, 0.2f, 1}));
    auto* wall = box("Wall", {2.0f, 0.5f, 3.0f}, material({0, 1, 0, 1}, false));
    // The thin wall's front is at z = 2.95, and it covers x 0.5 to 3.5 and y -1 to 2. It is unlit,
    // so its green is exact.
    wall->transform()->localScale({3, 3, 0.1f});
    box("GlassBox", {1.5f, 0.5f, 0}, material({0.2f, 0.4f, 1.0f, 0.5f}, false));

    auto* ui = canvas(); // 640x360 is half the reference: canvas scale 0.5
    auto* title = uiElement<Text>("Title", ui, {0, 1}, {220, -40}, {400, 60});
    title->text("Graveshift");
    title->fontSize = 48;
    title->color({1, 1, 1, 1});
    auto* bar = uiElement<Image>("HealthBar", ui, {0.5f, 0}, {0, 60}, {400, 40});
    bar->color({1, 0, 0, 1});
    bar->imageType = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    // Half of the bar's 200 screen pixels are filled, which puts the border at x = 320. The
    // samples at 260 and 380 lie 60 pixels to either side of it.
    bar->fillAmount(0.5f);
    render();

    // Lit: albedo x (ambient 0.2 + sun 1).
    expectNear(atWorld({-1.5f, 0.5f, -0.5f}), rgb(0.96f, 0.24f, 0.24f), 3, "lit box front face");
    // Half of the blue box over the green wall.
    expectNear(atWorld({1.5f, 0.5f, -0.5f}), rgb(0.1f, 0.7f, 0.5f), 3, "transparent box over the wall");
    // The line of sight to this point passes the glass box's front plane at about x = 0.57, left
    // of the box, which starts at x = 1. The wall is seen here without the blue.
    expectNear(atWorld({1.0f, -0.5f, 2.95f}), rgb(0, 1, 0), 2, "wall beside the box");
    expectNear(at(320, 340), rgb(0.1f, 0.1f, 0.15f), 2, "background");
    // The bar spans x 220..420 on screen (y 20..40); half filled from the left.
    expectNear(at(260, 30), rgb(1, 0, 0), 2, "filled part of the bar");
    expectNear(at(380, 30), rgb(0.1f, 0.1f, 0.15f), 2, "empty part of the bar");
    // The title's box is x 10..210, y 305..335: some of its pixels are white glyph cores,
    // and nothing above it is touched.
    int bright = 0;
    for (int y = 300; y < 340; ++y)
        for (int x = 10; x < 210; ++x) {
            Rgb c = at(x, y);
            // Only nearly white pixels count; the softened edges of glyphs mix with the dark
            // background and stay below this.
            if (c.r > 240 && c.g > 240 && c.b > 240) ++bright;
        }
    EXPECT_GT(bright, 50) << "text pixels";
    expectNear(at(100, 355), rgb(0.1f, 0.1f, 0.15f), 2, "above the title");
}

TEST_F(RenderTest, WeaponCameraDrawsItsLayerOverTheMainView) {
    const int weaponLayer = 8;
    // A camera draws a layer when that bit of its mask is set. This leaves out bit 8 and keeps the
    // rest, so the gun is left to the other camera.
    cam->cullingMask = ~(1 << weaponLayer);
    box("Wall", {0, 0, 0}, material({1, 0, 0, 1}, false));
    auto* gun = box("Gun", {0, 0, 20}, material({0, 1, 0, 1}, false)); // far behind the wall
    gun->layer(weaponLayer);
    gun->transform()->localScale({4, 4, 4});
    auto* wcObj = GameObject::Create("Weapon Camera");
    wcObj->transform()->position({0, 0, -5});
    auto* wc = wcObj->AddComponent<Camera>();
    // The higher depth makes this camera draw after the main one, which has 0 or at least less.
    wc->depth = 1;
    // Keeps the colours already drawn and forgets their depth. With the wall's depth still there,
    // the gun behind it would be hidden.
    wc->clearFlags = CameraClearFlags::Depth;
    wc->cullingMask = 1 << weaponLayer;
    wc->fieldOfView = 20; // its own field of view
    render();
    expectNear(at(320, 180), rgb(0, 1, 0), 2, "weapon over the wall");
    // The main camera is the one with the tag, even while another camera draws last.
    EXPECT_EQ(Camera::main(), cam);
    // With the weapon camera off nobody draws layer 8, and the red wall shows where the gun was.
    wc->enabled(false);
    render();
    expectNear(at(320, 180), rgb(1, 0, 0), 2, "the main camera does not see the weapon layer");
}

TEST_F(RenderTest, FogBlendsDistantObjectsIntoTheFogColour) {
    auto& rs = RenderSettings::current();
    rs.fog = true;
    rs.fogMode = FogMode::Linear;
    rs.fogStartDistance = 0;
    rs.fogEndDistance = 10;
    rs.fogColor = {0.5f, 0.5f, 0.5f, 1};
    box("Near", {-1, 0, 0}, material({1, 1, 1, 1}, false)); // front face 4.5 from the camera
    auto* farBox = box("Far", {1, 0, 15}, material({1, 1, 1, 1}, false));
    // The front of this box is at z = 14.5, which is 19.5 from the camera and far past the fog's
    // end at 10, so nothing of its white should be left.
    farBox->transform()->localScale({3, 3, 1});
    cam->clearFlags = CameraClearFlags::Skybox; // the sky takes the fog colour
    render();
    // The face's centre is 4.5 m away, so its fog factor is (10 - 4.5) / 10.
    float f = 0.55f;
    // White keeps 0.55 of itself and takes 0.45 of the grey fog: 0.55 x 1 + 0.45 x 0.5 = 0.775, a
    // byte value of 198.
    expectNear(atWorld({-1, 0, -0.5f}), rgb(0.5f + 0.5f * f, 0.5f + 0.5f * f, 0.5f + 0.5f * f), 3, "fogged near box");
    expectNear(atWorld({1, 0, 14.5f}), rgb(0.5f, 0.5f, 0.5f), 2, "beyond the fog's end");
    expectNear(at(320, 350), rgb(0.5f, 0.5f, 0.5f), 2, "sky in fog colour");
}

// What lies wholly past the fog's end is left out only where that changes no pixel: the camera
// clears to the fog colour, nothing of it is nearer than the end, and no unfogged outline rings it.
TEST_F(RenderTest, ObjectsWhollyInTheFogAreLeftOutOnlyWhereNoPixelChanges) {
    // One box under one set of conditions. hidden says whether the renderer may leave it out of
    // the frame.
    struct Case {
        const char* what;
        glm::vec3 pos, scale;
        CameraClearFlags clear;
        bool outlined;
        bool hidden;
    };
    const Case cases[] = {
        {"past the end", {0, 0, 15}, {3, 3, 1}, CameraClearFlags::Skybox, false, true},
        {"reaching out of the fog", {0, 0, 9}, {3, 3, 12}, CameraClearFlags::Skybox, false, false},
        {"outlined", {0, 0, 15}, {3, 3, 1}, CameraClearFlags::Skybox, true, false},
        {"before another background", {0, 0, 15}, {3, 3, 1}, CameraClearFlags::SolidColor, false, false},
    };
    const Rgb fogColour = rgb(0.5f, 0.5f, 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Run again for each case so that the former box and its outline are gone. It also makes a
        // new camera, so cam must be used only after this.
        SetUp();
        auto& rs = RenderSettings::current();
        rs.fog = true;
        rs.fogMode = FogMode::Linear;
        rs.fogStartDistance = 0;
        rs.fogEndDistance = 10;
        rs.fogColor = {0.5f, 0.5f, 0.5f, 1};
        cam->clearFlags = c.clear;
        auto* far = box("Far", c.pos, material({1, 1, 1, 1}, false));
        far->transform()->localScale(c.scale);
        if (c.outlined) far->AddComponent<Outline>()->outlineColor = {1, 1, 0, 1};
        render();
        // The pixels look alike whether a hidden box was drawn or not, so the renderer's own count
        // is what tells the two apart.
        EXPECT_EQ(RenderSystem::stats().fogHidden, c.hidden ? 1 : 0);
        // Being left out for fog is a matter of drawing only; game code that asks whether the
        // object is in view must get the same answer.
        EXPECT_TRUE(far->GetComponent<MeshRenderer>()->isVisible()) << "in view all the same";
        // The camera is at z = -5, so the fog ends at z = 5. Past it, the middle of the face is the
        // fog colour whether drawn or not; left out wrongly, it would show the background, or
        // the outline's ring across the whole shape.
        const float nearZ = c.pos.z - 0.5f * c.scale.z;
        if (nearZ < 5.0f) {
            // The long box starts at z = 9 - 6 = 3, which is 8 from the camera. Its fog factor of
            // 0.2 gives white 0.6, or 153, against the fog's 128.
            EXPECT_GT(atWorld({0, 0, nearZ}).r, fogColour.r + 10) << "its near face shows through the fog";
        } else {
            expectNear(atWorld({0, 0, nearZ}), fogColour, 1, "fog colour");
        }
    }
}

// Each fog curve is its own program: switching the curve between frames must switch the program
// (a program kept from the last curve would draw the old fog), and each must follow its formula.
TEST_F(RenderTest, EveryFogCurveFollowsItsFormulaFrameAfterFrame) {
    auto& rs = RenderSettings::current();
    rs.fogColor = {0.5f, 0.5f, 0.5f, 1};
    rs.fogDensity = 0.15f;
    rs.fogStartDistance = 0;
    rs.fogEndDistance = 10;
    box("Near", {0, 0, 0}, material({1, 1, 1, 1}, false)); // front face 4.5 from the camera
    // d is the distance from the camera at z = -5 to the box's front at z = -0.5, and k is the fog
    // density times that distance, 0.675.
    const float d = 4.5f, k = 0.15f * d;
    // factor is the share of the object's own colour that is left: 0.55 for linear, about 0.51 for
    // exponential and 0.63 for its square. The row with fog off still carries a mode, which must
    // then have no effect. Linear comes twice so that the switch back is checked too.
    struct Case {
        const char* name;
        bool fog;
        FogMode mode;
        float factor;
    } cases[] = {{"linear", true, FogMode::Linear, (10 - d) / 10},
                 {"exponential", true, FogMode::Exponential, std::exp(-k)},
                 {"exponential squared", true, FogMode::ExponentialSquared, std::exp(-k * k)},
                 {"off", false, FogMode::Linear, 1.0f},
                 {"linear again", true, FogMode::Linear, (10 - d) / 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rs.fog = c.fog;
        rs.fogMode = c.mode;
        render();
        // White over a fog of 0.5 gives factor + (1 - factor) x 0.5. Linear and exponential come
        // out as 198 and 192, so a curve left over from the frame before is noticed in spite of
        // the tolerance of 3.
        const float v = 0.5f + 0.5f * c.factor;
        expectNear(atWorld({0, 0, -0.5f}), rgb(v, v, v), 3, c.name);
    }
}

TEST_F(RenderTest, PointAndSpotLightsReachOnlyTheirRangeAndCone) {
    // With no ambient light, a spot that no lamp reaches must be black, so leaking light shows up
    // at once.
    RenderSettings::current().ambientLight = {0, 0, 0, 1};
    auto* wall = box("Wall", {0, 0, 0}, material({1, 1, 1, 1}));
    wall->transform()->localScale({10, 6, 0.1f});
    auto* lamp = GameObject::Create("Lamp")->AddComponent<Light>();
    lamp->lightType = LightType::Point;
    // The lamp stands 0.45 before the wall's front. The sample 1.5 above it is about 1.57 away,
    // dim but inside the range of 2.
    lamp->range = 2.0f;
    lamp->intensity = 2.0f;
    lamp->transform()->position({-2.5f, 0, -0.5f});
    auto* torch = GameObject::Create("Torch")->AddComponent<Light>();
    torch->lightType = LightType::Spot;
    torch->range = 10.0f;
    // The angle is that of the whole cone, so the light ends 15 degrees off the axis.
    torch->spotAngle = 30.0f;
    torch->intensity = 3.0f;
    torch->transform()->position({2.5f, 0, -3});
    render();
    Rgb nearLamp = atWorld({-2.5f, 0, -0.05f});
    Rgb edgeLamp = atWorld({-2.5f, 1.5f, -0.05f});
    // About 3.6 from the lamp, beyond its range, and some 50 degrees off the torch's axis.
    Rgb dark = atWorld({0, 2.5f, -0.05f});
    Rgb inCone = atWorld({2.5f, 0, -0.05f});
    Rgb outCone = atWorld({2.5f, 1.5f, -0.05f}); // 26.6 degrees off the torch's axis
    EXPECT_GT(nearLamp.r, 150);
    EXPECT_LT(edgeLamp.r, nearLamp.r);
    EXPECT_GT(edgeLamp.r, 0);
    EXPECT_LE(dark.r, 1) << "outside every light, no ambient";
    EXPECT_GT(inCone.r, 150);
    EXPECT_LE(outCone.r, 1);
    // The torch does not reach this part of the wall, so switching off the lamp alone must leave
    // it black.
    lamp->enabled(false);
    render();
    EXPECT_LE(atWorld({-2.5f, 0, -0.05f}).r, 1) << "a disabled light gives nothing";
}

// Overlapping lit and unlit shapes reached by different numbers of lamps (so drawn by different
// program variants), and an alpha-tested leaf in front of a wall: the depth pre-pass
// must leave every pixel as the plain pass draws it, and the leaf's holes open on the wall.
TEST_F(RenderTest, DepthPrepassLeavesTheFrameAsItWasAndCutoutHolesOpen) {
    auto* wall = box("Wall", {0, 0, 2}, material({0.9f, 0.9f, 0.9f, 1}));
    wall->transform()->localScale({12, 7, 0.1f});
    box("Far", {1.2f, 0.3f, 1}, material({0.2f, 0.8f, 0.3f, 1}));
    auto* nearBox = box("Near", {0.6f, 0, 0}, material({0.8f, 0.3f, 0.2f, 1}), PrimitiveType::Sphere);
    nearBox->transform()->localScale({1.5f, 1.5f, 1.5f});
    box("Unlit", {-0.4f, -0.8f, 0.5f}, material({0.2f, 0.2f, 0.9f, 1}, false));
    // The lamps stand at x = -1, 0.5 and 2 with ranges of 3, 4 and 5, so the shapes are reached by
    // different sets of them. The last is the spot light, the only one for which the angle
    // matters.
    for (int i = 0; i < 3; ++i) {
        auto* l = GameObject::Create("Lamp")->AddComponent<Light>();
        l->lightType = i == 2 ? LightType::Spot : LightType::Point;
        l->range = 3.0f + float(i);
        l->intensity = 1.5f;
        l->spotAngle = 50.0f;
        l->transform()->position({float(i) * 1.5f - 1.0f, 0.5f, -1.5f});
    }
    sunAlongView()->intensity = 0.3f;
    auto leafTex = std::make_shared<Texture2D>(8, 8, "leaf");
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) leafTex->SetPixel(x, y, {0.1f, 0.6f, 0.1f, x < 4 ? 1.0f : 0.0f});
    // Point sampling keeps a hard border between the solid half and the empty half, without
    // half-clear texels that could fall on either side of the cutout test.
    leafTex->filterMode = FilterMode::Point;
    auto leafMat = material({1, 1, 1, 1});
    leafMat->renderMode = RenderMode::Cutout;
    leafMat->mainTexture(leafTex);
    auto* leaf = box("Leaf", {-2.2f, 0, -0.5f}, leafMat, PrimitiveType::Quad);
    // Two wide around x = -2.2, the leaf runs from -3.2 to -1.2 with its border in the middle. The
    // samples at -2.7 and -1.7 are in the middle of the solid half and of the hole.
    leaf->transform()->localScale({2, 2, 1});

    // The plain frame is drawn first and serves as the reference.
    RenderQuality::current().depthPrepass = false;
    render();
    // A copy, since the next render() writes over px.
    const std::vector<std::uint8_t> plain = px;
    const Rgb wallBehindHole = atWorld({-1.7f, 0.0f, -0.5f});
    RenderQuality::current().depthPrepass = true;
    render();
    // Shows that the pre-pass really ran; two plain frames would be equal as well.
    EXPECT_GT(RenderSystem::stats().prepassDrawCalls, 0);
    ASSERT_EQ(px.size(), plain.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < px.size(); ++i) differ += px[i] != plain[i];
    // Not one byte may differ. If the two passes worked out even slightly different depths for a
    // surface, pixels of it would drop out.
    EXPECT_EQ(differ, 0u) << "bytes that differ with the pre-pass";
    expectNear(atWorld({-1.7f, 0.0f, -0.5f}), wallBehindHole, 0, "through the leaf's hole");
    // The background's red is 0.1, or 26, so a value above 60 can only come from the lit wall.
    EXPECT_GT(wallBehindHole.r, 60) << "the wall shows through the hole, not the background";
    Rgb leafSolid = atWorld({-2.7f, 0.0f, -0.5f});
    EXPECT_GT(leafSolid.g, leafSolid.r + 20) << "the leaf's solid half";
}

// A camera that clears only depth draws over another (the weapon in hand) and lights per
// vertex: a flat face takes the sun and ambient exactly as per pixel, but a lamp's pool of light
// in the middle of a large face, far from its corners, is lost.
TEST_F(RenderTest, ACameraDrawingOverAnotherLightsPerVertex) {
    sunAlongView()->intensity = 0.5f;
    auto* face = box("Face", {0, 0, 0}, material({0.8f, 0.8f, 0.8f, 1}), PrimitiveType::Quad);
    face->transform()->localScale({4, 4, 1});
    auto* lamp = GameObject::Create("Lamp")->AddComponent<Light>();
    lamp->lightType = LightType::Point;
    // The quad's corners are at 2 and 2, about 2.87 from the lamp and out of its range. Lighting
    // worked out at the corners therefore knows nothing of the lamp, while the middle, 0.5 away,
    // gets it strongly.
    lamp->range = 2.5f;
    lamp->intensity = 2.0f;
    lamp->transform()->position({0, 0, -0.5f});
    // The second point lies just inside the corner and about 2.59 from the lamp, also out of
    // range, so in both modes it shows the face without lamp light.
    const glm::vec3 middle{0, 0, 0}, nearCorner{1.8f, 1.8f, 0};

    struct Shot {
        Rgb middle, corner;
    };
    // Draws the same scene with the same camera and changes only the clear flags, so any
    // difference between the shots comes from the way of lighting they choose.
    auto shoot = [&](CameraClearFlags flags) {
        cam->clearFlags = flags;
        render();
        return Shot{atWorld(middle), atWorld(nearCorner)};
    };
    const Shot perPixel = shoot(CameraClearFlags::SolidColor);
    const Shot perVertex = shoot(CameraClearFlags::Depth);
    EXPECT_GT(perPixel.middle.r, perVertex.middle.r + 40) << "the lamp's pool between the corners";
    expectNear(perVertex.middle, perVertex.corner, 6, "lit per vertex, the face is almost even");

    // With the lamp dark only even light is left. Both modes should then give 0.8 x (0.2 + 0.5) =
    // 0.56 all over the face, so they are compared within a single step.
    lamp->intensity = 0.0f;
    const Shot sunPixel = shoot(CameraClearFlags::SolidColor);
    const Shot sunVertex = shoot(CameraClearFlags::Depth);
    expectNear(sunVertex.middle, sunPixel.middle, 1, "sun and ambient on a flat face");
    expectNear(sunVertex.corner, sunPixel.corner, 1, "sun and ambient at the corner");
}

// The GPU ledger follows each texture and mesh through upload, re-upload at another size and
// release, so the benchmark's GPU figure is what the renderer holds.
TEST_F(RenderTest, GpuMemoryFollowsUploadsResizesAndReleases) {
    // Figures are taken as differences from here, because the renderer may already hold textures
    // and buffers of its own.
    const GpuBytes start = GpuMemory::current();
    {
        auto plain = std::make_shared<Texture2D>(16, 8, "plain");
        plain->mipmaps = false;
        auto mipped = std::make_shared<Texture2D>(16, 16, "mipped");
        // Binding is what uploads a texture; until then it costs no GPU memory.
        plain->bind(0);
        mipped->bind(0);
        // The levels halve down to one texel: 256 + 64 + 16 + 4 + 1 = 341 texels of four bytes,
        // 1364 in all.
        const int mippedBytes = (16 * 16 + 8 * 8 + 4 * 4 + 2 * 2 + 1) * 4;
        EXPECT_EQ(GpuMemory::current().textures - start.textures, 16 * 8 * 4 + mippedBytes);
        // The new size is counted at the next bind. It must take the place of the old 16 x 8 and
        // not be added to it.
        plain->Resize(32, 8);
        plain->bind(0);
        plain->bind(0); // nothing changed: no new upload
        EXPECT_EQ(GpuMemory::current().textures - start.textures, 32 * 8 * 4 + mippedBytes);
        // Odd sides round down when halved: 5 x 3, 2 x 1, then 1 x 1, which is 15 + 2 + 1 = 18
        // texels or 72 bytes.
        auto odd = std::make_shared<Texture2D>(5, 3, "odd");
        odd->bind(0);
        EXPECT_EQ(GpuMemory::current().textures - start.textures, 32 * 8 * 4 + mippedBytes + (5 * 3 + 2 * 1 + 1) * 4)
            << "levels of 5 x 3: 2 x 1, then 1 x 1";

        auto mesh = std::make_shared<Mesh>();
        // The fourth vertex is not used by the first triangle. It is there from the start so that
        // the later change adds indices only and leaves the vertex data the same size.
        mesh->vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
        mesh->triangles({0, 1, 2});
        ASSERT_TRUE(mesh->bindForDraw());
        const std::int64_t one = GpuMemory::current().buffers - start.buffers;
        // Three indices of four bytes are 12 bytes; the vertices must come on top of them.
        EXPECT_GT(one, 3 * 4);
        mesh->triangles({0, 1, 2, 2, 1, 3});
        ASSERT_TRUE(mesh->bindForDraw());
        EXPECT_EQ(GpuMemory::current().buffers - start.buffers, one + 3 * 4) << "three more indices";
    }
    // The block above has ended and with it the last owners, so the totals must be back where they
    // began.
    EXPECT_EQ(GpuMemory::current().textures, start.textures) << "released with their owners";
    EXPECT_EQ(GpuMemory::current().buffers, start.buffers);
}

// A finely checked picture tiled far smaller than its texels reads its lower mip levels: each
// must be there at its size (a missing or misfit level leaves the texture unusable, drawn black)
// and be the average of the one above, odd edges included.
TEST_F(RenderTest, MipmappedPicturesSeenFromAfarReadTheirAveragedLevels) {
    struct Case {
        int w, h;
        FilterMode filter;
    };
    // 16 x 16 halves evenly all the way down, while 15 x 9 has odd edges at several levels, where
    // averaging and size are easiest to get wrong.
    const Case cases[] = {{16, 16, FilterMode::Trilinear}, {16, 16, FilterMode::Bilinear}, {15, 9, FilterMode::Trilinear}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) +
                     (c.filter == FilterMode::Trilinear ? " trilinear" : " bilinear"));
        // Clears the objects of the case before. The fixture's camera goes too, so a new one is
        // made and put into cam below.
        World::get().reset();
        auto tex = std::make_shared<Texture2D>(c.w, c.h, "checks");
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) tex->SetPixel(x, y, (x + y) % 2 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1));
        tex->filterMode = c.filter;
        auto m = material({1, 1, 1, 1}, false);
        m->mainTexture(tex);
        // 64 repeats of 16 texels put 1024 texels across the face, more than the whole frame has
        // pixels, so small levels have to be read.
        m->mainTextureScale = {64, 64};
        auto* camObj = GameObject::Create("Main Camera");
        camObj->tag("MainCamera");
        cam = camObj->AddComponent<Camera>();
        camObj->transform()->position({0, 0, -5});
        box("Checks", {0, 0, 0}, m)->transform()->localScale({3, 3, 1});
        render();
        const Rgb mid = at(320, 180);
        // Red and blue checks in nearly equal number average to half of each. A level that was not
        // averaged would lean to one colour, and a missing one would be black.
        EXPECT_NEAR(mid.r, 128, 4);
        EXPECT_LE(mid.g, 2);
        EXPECT_NEAR(mid.b, 128, 4);
    }
}

// A texture that can remake its pixels frees them once they are on the GPU. A read, a change
// and a new GL context each get the picture back, the right way up: a picture file is decoded
// again, a painted one painted again.
TEST_F(RenderTest, ReleasedPixelsComeBackForReadsChangesAndANewContext) {
    // Rows in a file run top to bottom: red, green over blue, white.
    const std::uint8_t file[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto dir = std::filesystem::path(GS_BINARY_DIR) / "released-pixels";
    std::filesystem::create_directories(dir / "textures");
    // The last argument is the length of a row: two pixels of four bytes.
    ASSERT_TRUE(stbi_write_png((dir / "textures" / "quarters.png").string().c_str(), 2, 2, 4, file, 8));
    Paths::setContentDir(dir);
    Assets::clear();
    auto fromFile = Assets::texture("quarters");
    // From here the content folder no longer leads to the picture, yet the texture has to be able
    // to decode it again later.
    Paths::setContentDir(GS_CONTENT_DIR);

    // Counts the calls of the painter. The lambda refers to it, so it is declared before the
    // texture that keeps the lambda and outlives it.
    int paints = 0;
    auto painted = std::make_shared<Texture2D>(2, 1, "painted");
    auto paint = [&paints] {
        ++paints;
        return std::vector<std::uint8_t>{10, 20, 30, 255, 40, 50, 60, 255};
    };
    painted->mutablePixels() = paint();
    // Hands over the way to make the pixels again, which is what allows the texture to free its
    // own copy after the upload. It has to give the same picture as the pixels set just before.
    painted->releasePixelsAfterUpload(paint);

    // OpenGL ES cannot read a texture back directly: it is read through a framebuffer of its own.
    auto gpuPixels = [](Texture2D& t) {
        // Uploads whatever is waiting and leaves the texture bound, so the query below returns its
        // GL name.
        t.bind(0);
        GLint texture = 0, previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        // The framebuffer in use belongs to the renderer; it is remembered here and bound again
        // once the pixels are read.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GLuint(texture), 0);
        std::vector<std::uint8_t> got(std::size_t(t.width() * t.height() * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, t.width(), t.height(), GL_RGBA, GL_UNSIGNED_BYTE, got.data());
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        glDeleteFramebuffers(1, &fbo);
        return got;
    };
    // GL's first row is the lowest one, so the file's second row, blue and white, comes before red
    // and green.
    const std::vector<std::uint8_t> fileBottomUp = {0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255};
    EXPECT_EQ(gpuPixels(*fromFile), fileBottomUp);
    EXPECT_EQ(gpuPixels(*painted), paint());
    // The comparison above called the painter itself. From zero, only calls made by the texture
    // are counted.
    paints = 0;
    for (Texture2D* t : {fromFile.get(), painted.get()}) EXPECT_FALSE(t->pixelsResident()) << t->name();
    // Row 1 is the upper of the two, so this must be the red that comes first in the file. A
    // picture decoded again upside down would give blue.
    EXPECT_EQ(fromFile->GetPixel(0, 1), glm::vec4(1, 0, 0, 1)) << "the top-left pixel, read after the upload";
    EXPECT_EQ(painted->GetPixel(1, 0), glm::vec4(40, 50, 60, 255) / 255.0f);
    // One read, one painting: the pixels are made again only when somebody asks for them.
    EXPECT_EQ(paints, 1);

    // A new context uploads again from the remade pixels.
    RenderSystem::destroyContext();
    // The old context is gone, so this makes a new one. The textures survive as objects, but what
    // they had on the GPU is lost.
    ASSERT_TRUE(ensureContext()) << gContextError;
    EXPECT_EQ(gpuPixels(*fromFile), fileBottomUp);
    EXPECT_EQ(gpuPixels(*painted), paint());

    // A changed pixel is no longer what the painter makes: the texture keeps its pixels.
    painted->SetPixel(0, 0, {1, 1, 1, 1});
    painted->Apply();
    // Once edited, the texture must not free its pixels, because painting it again would lose the
    // edit.
    EXPECT_FALSE(painted->releasesPixels());
    // The first pixel is the new white and the second still the painter's, so the change was made
    // on the whole picture and not on an empty one.
    EXPECT_EQ(gpuPixels(*painted), (std::vector<std::uint8_t>{255, 255, 255, 255, 40, 50, 60, 255}));
    EXPECT_TRUE(painted->pixelsResident());
    // Drops the picture of this test's own folder, so that no later case is given it by name.
    Assets::clear();
}

// At half render scale the cameras still fill the frame (the picture scaled up), while the 2D
// layers keep their full-size pixels.
TEST_F(RenderTest, RenderScaleDrawsTheCamerasSmallerAndTheOverlaySharp) {
    sunAlongView();
    auto* wall = box("Wall", {0, 0, 1}, material({0.8f, 0.4f, 0.2f, 1}));
    wall->transform()->localScale({20, 12, 0.1f});
    // Centred at (15, 15) and 30 wide, at scale 0.5 the square covers the lower-left 15 x 15
    // pixels of the screen.
    auto* square = uiElement<Image>("Square", canvas(), {0, 0}, {15, 15}, {30, 30});
    square->color({0, 1, 0, 1});
    // Counts the pure green pixels from the left on row 2. A blurred border would mix in the
    // wall's colour and end the count early.
    auto squareEdge = [&] {
        int x = 0;
        while (x < kW && at(x, 2).g == 255 && at(x, 2).r == 0) ++x;
        return x;
    };
    render();
    const Rgb full = at(kW / 2, kH / 2), corner = at(kW - 3, kH - 4);
    const int edge = squareEdge();
    // Makes sure that there is a square to measure; with an edge of 0 the later comparison would
    // hold for nothing.
    ASSERT_GT(edge, 2);
    RenderQuality::current().renderScale = 0.5f;
    render();
    // The quality settings are shared, so full scale is put back before any check is made.
    RenderQuality::current().renderScale = 1.0f;
    // The frame read back keeps the full size; the smaller picture of the cameras is an inner
    // step.
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    expectNear(at(kW / 2, kH / 2), full, 3, "the wall in the middle");
    expectNear(at(kW - 3, kH - 4), corner, 3, "the wall reaches the far corner");
    EXPECT_EQ(squareEdge(), edge) << "the image's edge stays where it was, not blurred";
    // The first pixel after the square must already be plain wall, with no green smeared into it.
    expectNear(at(edge, 2), full, 3, "the wall right beside the image");
}

TEST_F(RenderTest, HiddenRenderersAndFadedMaterialsDrawNothing) {
    auto shared = material({1, 1, 1, 1}, false);
    auto* a = box("ZombieA", {-1.5f, 0, 0}, shared);
    auto* b = box("ZombieB", {1.5f, 0, 0}, shared);
    render();
    expectNear(atWorld({-1.5f, 0, -0.5f}), rgb(1, 1, 1), 1, "shown");
    // Fading one body through its own material copy leaves the other alone.
    auto own = a->GetComponent<MeshRenderer>()->material();
    // The whole colour is read and only its alpha changed, so a body of any colour can be faded
    // the same way.
    glm::vec4 c = own->GetColor("_Color");
    c.a = 0.0f;
    own->SetColor("_Color", c);
    b->GetComponent<MeshRenderer>()->enabled(false);
    render();
    expectNear(atWorld({-1.5f, 0, -0.5f}), rgb(0.1f, 0.1f, 0.15f), 1, "faded out");
    expectNear(atWorld({1.5f, 0, -0.5f}), rgb(0.1f, 0.1f, 0.15f), 1, "hidden");
    // material() gave the first box a copy of its own. Had the shared one been changed, every
    // object using it would have faded.
    EXPECT_EQ(shared->color().a, 1.0f);
}

TEST_F(RenderTest, OutlineRingsTheModelWhileEnabled) {
    auto* z = box("Zombie", {0, 0, 0}, material({0.3f, 0.3f, 0.3f, 1}, false), PrimitiveType::Sphere);
    auto* o = z->AddComponent<Outline>();
    o->outlineColor = {1, 1, 0, 1};
    o->outlineWidth = 4;
    glm::vec3 edge = cam->WorldToScreenPoint({0.5f, 0, 0}); // the silhouette's right edge, roughly
    render();
    bool found = false;
    // The projected edge is only approximate, so eight pixels outwards are searched for the
    // 4-pixel ring, and one yellow pixel is enough.
    for (int dx = 0; dx < 8 && !found; ++dx) {
        Rgb c = at(int(edge.x) + dx, int(edge.y));
        found = c.r > 200 && c.g > 200 && c.b < 60;
    }
    EXPECT_TRUE(found) << "yellow just outside the silhouette";
    o->enabled(false);
    render();
    // The same stretch with the outline off: now none of the eight pixels may be yellow.
    for (int dx = 0; dx < 8; ++dx) {
        Rgb c = at(int(edge.x) + dx, int(edge.y));
        EXPECT_FALSE(c.r > 200 && c.g > 200 && c.b < 60) << dx;
    }
}

TEST_F(RenderTest, SkinnedMeshFollowsItsBoneMatrices) {
    // A quad whose upper two corners hang on bone 1 and lower two on bone 0.
    auto mesh = std::make_shared<Mesh>("flag");
    mesh->vertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    mesh->normals(std::vector<glm::vec3>(4, {0, 0, -1}));
    // Both triangles run clockwise as the camera sees them, so the flag shows its front.
    mesh->triangles({0, 3, 2, 0, 2, 1});
    BoneWeight lower, upper;
    // A BoneWeight as made hangs wholly on bone 0, so naming another bone is enough to move the
    // upper corners over.
    upper.boneIndex0 = 1;
    mesh->boneWeights({lower, lower, upper, upper});
    // The bind poses are identity, so a bone's matrix is the whole movement of its corners.
    mesh->bindposes({glm::mat4(1.0f), glm::mat4(1.0f)});
    auto* g = GameObject::Create("Flag");
    auto* smr = g->AddComponent<SkinnedMeshRenderer>();
    smr->sharedMesh(mesh);
    smr->sharedMaterial(material({1, 1, 1, 1}, false));
    // Bone 1 is raised by 1, which takes the upper corners from y = 0.5 to 1.5. The point at y = 1
    // is covered only while the flag is stretched.
    glm::mat4 bones[2] = {glm::mat4(1.0f), glm::translate(glm::mat4(1.0f), glm::vec3(0, 1.0f, 0))};
    smr->setBoneMatrices(bones);
    render();
    expectNear(atWorld({0, 1.0f, 0}), rgb(1, 1, 1), 1, "stretched up by bone 1");
    expectNear(atWorld({0, -0.4f, 0}), rgb(1, 1, 1), 1, "still held by bone 0");
    smr->setBoneMatrices(std::vector<glm::mat4>{glm::mat4(1.0f), glm::mat4(1.0f)});
    render();
    // With both matrices identity the flag ends at y = 0.5 again, and the background shows above
    // it.
    expectNear(atWorld({0, 1.0f, 0}), rgb(0.1f, 0.1f, 0.15f), 1, "back in the bind pose");

    // Bones as transforms (a ragdoll's bodies) do the same.
    auto* root = GameObject::Create("Root");
    auto* tip = GameObject::Create("Tip");
    tip->transform()->SetParent(root->transform(), false);
    tip->transform()->localPosition({0.5f, 0, 0});
    // The matrices set by hand are cleared first, so that the transforms in bones decide the pose.
    smr->clearBoneMatrices();
    smr->bones = {Ref<Transform>(root->transform()), Ref<Transform>(tip->transform())};
    render();
    // The upper corners now span x 0 to 1, which puts the right edge near 0.95 at y = 0.4. The
    // unmoved flag ended at 0.5, so 0.8 is covered only because of the tip.
    expectNear(atWorld({0.8f, 0.4f, 0}), rgb(1, 1, 1), 1, "upper corners moved right with the tip");
}

TEST_F(RenderTest, AdditiveParticlesBrightenWhatIsBehindThem) {
    auto* fx = GameObject::Create("MuzzleFlash");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->emissionRate = 0;
    // Without speed and from a point, the single particle stays at the origin, in the middle of
    // the frame.
    ps->startSpeed = {0, 0};
    ps->startSize = {1.5f, 1.5f};
    ps->startLifetime = {5, 5};
    ps->shapeType = ParticleSystemShapeType::Point;
    ps->startColor = ps->startColor2 = {1.0f, 0.6f, 0.2f, 1.0f};
    ps->Emit(1);
    render();
    Rgb c = at(320, 180);
    EXPECT_GT(c.r, 200);
    // Added at full strength to the background, the red passes 1 and is clipped, while blue only
    // gets from 0.15 to about 0.35, so the two stay far apart.
    EXPECT_GT(c.r, c.b + 100) << "orange light";
    EXPECT_EQ(RenderSystem::stats().particles, 1);
}

TEST_F(RenderTest, MissingTextureLogsItsNameAndShowsAPlaceholder) {
    auto before = Log::countContaining("no_such_picture");
    auto m = material({1, 1, 1, 1}, false);
    m->mainTexture(Assets::texture("no_such_picture"));
    // The line is written when the texture is asked for, before anything is drawn with it.
    EXPECT_EQ(Log::countContaining("no_such_picture"), before + 1);
    ASSERT_TRUE(m->mainTexture()->isPlaceholder());
    auto* b = box("Crate", {0, 0, 0}, m);
    b->transform()->localScale({3, 3, 1});
    render();
    bool magenta = false;
    // Looks at 21 pixels, four apart, on both sides of the middle. One magenta pixel is enough, so
    // the placeholder may have a pattern of other colours too.
    for (int dx = -40; dx <= 40 && !magenta; dx += 4) {
        Rgb c = at(320 + dx, 180);
        magenta = c.r > 240 && c.g < 20 && c.b > 240;
    }
    EXPECT_TRUE(magenta);
    (void)Assets::texture("no_such_picture");
    EXPECT_EQ(Log::countContaining("no_such_picture"), before + 1) << "logged once";
}

TEST_F(RenderTest, ScreenshotCommandWritesAPngOfTheFrame) {
    box("Box", {0, 0, 0}, material({1, 1, 1, 1}, false));
    auto file = std::filesystem::path(GS_BINARY_DIR) / "render-screenshot-test.png";
    // A file left by an earlier run would let the test pass without a new screenshot.
    std::filesystem::remove(file);
    auto r = Commands::run("screenshot " + file.string());
    ASSERT_TRUE(r.ok) << r.text;
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // Decoded rather than only looked for, so that the size and a pixel of the saved frame can be
    // checked.
    auto img = PictureDecoder::decode(ss.str(), file.string());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, kW);
    EXPECT_EQ(img->height, kH);
    const std::uint8_t* centre = img->at(kW / 2, kH / 2);
    EXPECT_EQ(centre[0], 255);
    // Without a file name the command has to report failure.
    EXPECT_FALSE(Commands::run("screenshot").ok);
}

TEST_F(RenderTest, AimTurnsTheMainCameraTowardsAnObject) {
    auto* target = box("Target", {3, 2, 4}, material({1, 1, 1, 1}, false));
    (void)target;
    auto r = Commands::run("aim Target");
    ASSERT_TRUE(r.ok) << r.text;
    // Once the camera faces the object, its centre must project to the middle of the screen,
    // within half a pixel.
    glm::vec3 s = cam->WorldToScreenPoint({3, 2, 4});
    EXPECT_NEAR(s.x, kW / 2.0f, 0.5f);
    EXPECT_NEAR(s.y, kH / 2.0f, 0.5f);
    EXPECT_FALSE(Commands::run("aim Nobody").ok);
}

TEST_F(RenderTest, BrokenShaderReportsTheDriverMessage) {
    ShaderProgram p;
    std::string err;
    // The header carries the #version line, which GLSL wants before anything else, so it has to
    // lead both sources.
    std::string head = ShaderProgram::header();
    // The vertex source is sound, so the message has to name the fragment stage as the broken one.
    bool ok = p.buildFromSource("broken", head + "void main() { gl_Position = vec4(0.0); }",
                                head + "out vec4 o; void main() { o = undefined_thing; }", err);
    EXPECT_FALSE(ok);
    EXPECT_NE(err.find("broken (fragment) failed to compile"), std::string::npos) << err;
    EXPECT_NE(err.find("undefined_thing"), std::string::npos) << "the driver's own words: " << err;

    // The renderer refuses to start with any of its sources broken, including those of programs
    // it links only when a frame first draws with them.
    // A folder per process: ctest runs this case on both GL flavours side by side.
    auto dir = std::filesystem::path(GS_BINARY_DIR) / ("broken-shaders-" + std::to_string(::getpid()));
    // Each pair is the file to break and the program that the error must name.
    const std::pair<const char*, const char*> cases[] = {
        {"mesh.frag", "mesh.vert+mesh.frag"},
        {"outline.frag", "mesh.vert+outline.frag"},
        {"particle.vert", "particle.vert+particle.frag"},
    };
    for (const auto& [file, program] : cases) {
        // Each case starts from a fresh copy of the shaders, so just one file is broken at a time.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "shaders");
        for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(GS_CONTENT_DIR) / "shaders"))
            std::filesystem::copy_file(e.path(), dir / "shaders" / e.path().filename());
        // Added at the end of the file, so everything before it stays as it was and only the last
        // line cannot be compiled.
        std::ofstream(dir / "shaders" / file, std::ios::app) << "\nthis is not glsl\n";
        // The old context has to go first, and the folder has to change before the next one is
        // made, since the shaders are read and built during creation.
        RenderSystem::destroyContext();
        Paths::setContentDir(dir);
        std::string why;
        EXPECT_FALSE(RenderSystem::createContext(offscreenConfig(), &why)) << file;
        EXPECT_NE(why.find(program), std::string::npos) << why;
        // A failed start must leave no context behind, or ensureContext would take the half-made
        // one for a usable one.
        EXPECT_FALSE(RenderSystem::hasContext()) << file;
    }
    std::filesystem::remove_all(dir);
    std::string why;
    Paths::setContentDir(GS_CONTENT_DIR);
    // The cases share the context, so a sound one is made again from the usual content before this
    // case ends.
    ASSERT_TRUE(RenderSystem::createContext(offscreenConfig(), &why)) << why;
}

} // namespace

namespace {

// Lit windows for the fixture street's houses: rows of warm panes, some dark.
std::shared_ptr<Texture2D> windowsIllum() {
    auto t = std::make_shared<Texture2D>(64, 64, "windows-illum");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The picture is split into 4 x 4 cells of 16 texels, with one pane in each.
            int cx = x / 16, cy = y / 16;
            // A pane is 8 texels wide and 7 high inside its cell; the rest is frame and wall that
            // give no light.
            bool pane = (x % 16) >= 4 && (x % 16) < 12 && (y % 16) >= 5 && (y % 16) < 12;
            // cy x 3 drops out modulo 3, so only the column decides: columns 1 and 2 are lit,
            // while 0 and 3 stay dark.
            bool lit = ((cx * 7 + cy * 3) % 3) != 0;
            t->SetPixel(x, y, pane && lit ? glm::vec4(1.0f, 0.8f, 0.45f, 1.0f) : glm::vec4(0, 0, 0, 0));
        }
    return t;
}

} // namespace

// The look the game needs, as one frame: a foggy night street with lamps, the torch's cone, an
// outlined zombie and a fading one, flames, a muzzle flash, the weapon over the view, and the
// HUD with texts in Latin, Arabic and Chinese. The picture is kept for looking at.
TEST_F(RenderTest, NightStreetWithHudShowsEverythingTogether) {
    // At the reference size the canvas scale is 1, so layout units and pixels are the same in this
    // case.
    Screen::setSize(1280, 720);
    auto& rs = RenderSettings::current();
    rs.fog = true;
    rs.fogMode = FogMode::ExponentialSquared;
    rs.fogDensity = 0.045f;
    rs.fogColor = {0.07f, 0.08f, 0.11f, 1};
    rs.ambientLight = {0.09f, 0.1f, 0.13f, 1};
    cam->clearFlags = CameraClearFlags::Skybox;
    cam->transform()->position({0, 1.7f, -6});
    cam->transform()->eulerAngles({6, 0, 0});

    auto* moon = GameObject::Create("Moon")->AddComponent<Light>();
    moon->lightType = LightType::Directional;
    moon->color = {0.45f, 0.55f, 0.8f, 1};
    moon->intensity = 0.35f;
    moon->transform()->eulerAngles({40, -30, 0});

    auto* ground = box("Street", {0, 0, 10}, material({0.22f, 0.22f, 0.24f, 1}), PrimitiveType::Plane);
    ground->transform()->localScale({4, 1, 4});
    auto illum = windowsIllum();
    for (int i = 0; i < 6; ++i) {
        // Odd houses stand on the right and even ones on the left; i / 2 gives the row, so the
        // pairs are at z = 4, 13 and 22.
        float side = i % 2 ? 1.0f : -1.0f;
        auto m = material({0.35f, 0.3f, 0.28f, 1});
        m->SetTexture("_Illum", illum);
        m->mainTextureScale = {2, 2};
        auto* house = box("House", {side * 7.0f, 3.0f, 4.0f + float(i / 2) * 9.0f}, m);
        house->transform()->localScale({5, 6, 7});
    }
    for (int i = 0; i < 3; ++i) {
        float z = 2.0f + float(i) * 9.0f, x = i % 2 ? 3.2f : -3.2f;
        auto* pole = box("LampPost", {x, 2.0f, z}, material({0.15f, 0.15f, 0.16f, 1}), PrimitiveType::Cylinder);
        pole->transform()->localScale({0.15f, 2.0f, 0.15f});
        auto* bulb = box("Bulb", {x, 4.1f, z}, material({1.0f, 0.85f, 0.55f, 1}, false), PrimitiveType::Sphere);
        bulb->transform()->localScale({0.4f, 0.4f, 0.4f});
        auto* l = GameObject::Create("Lamp")->AddComponent<Light>();
        l->lightType = LightType::Point;
        l->color = {1.0f, 0.8f, 0.5f, 1};
        l->intensity = 2.2f;
        l->range = 9.0f;
        l->transform()->position({x, 3.8f, z});
    }
    auto* torch = GameObject::Create("Torch")->AddComponent<Light>();
    torch->lightType = LightType::Spot;
    torch->spotAngle = 38;
    torch->range = 25;
    torch->intensity = 2.5f;
    torch->color = {0.95f, 0.95f, 1.0f, 1};
    torch->transform()->position({0.4f, 1.5f, -5.5f});
    torch->transform()->eulerAngles({8, -2, 0});

    // Builds a body and a head standing on point p. An alpha below 1 makes both parts transparent.
    auto zombie = [&](glm::vec3 p, float alpha, bool outlined) {
        auto* body = box("Zombie", p + glm::vec3(0, 1.0f, 0), material({0.35f, 0.45f, 0.3f, alpha}), PrimitiveType::Capsule);
        body->transform()->localScale({0.7f, 0.75f, 0.5f});
        auto* head = box("Head", p + glm::vec3(0, 2.0f, 0), material({0.5f, 0.55f, 0.42f, alpha}), PrimitiveType::Sphere);
        head->transform()->localScale({0.4f, 0.45f, 0.4f});
        // Attached only after it has been placed and sized, and with true, so it keeps its place
        // in the world instead of taking on the body's uneven scale.
        head->transform()->SetParent(body->transform(), true);
        if (outlined) body->AddComponent<Outline>();
        return body;
    };
    zombie({-0.8f, 0, 3}, 1.0f, true);
    zombie({1.8f, 0, 6}, 1.0f, false);
    zombie({-2.2f, 0, 8}, 0.35f, false); // dying: fading out

    auto* fire = GameObject::Create("Flames");
    fire->transform()->position({2.4f, 0.1f, 2.0f});
    // A positive x angle tilts forward down, so -90 points it straight up and the flames rise.
    fire->transform()->eulerAngles({-90, 0, 0});
    auto* flames = fire->AddComponent<ParticleSystem>();
    flames->emissionRate = 60;
    flames->startLifetime = {0.6f, 1.0f};
    flames->startSpeed = {1.2f, 2.0f};
    flames->startSize = {0.5f, 0.9f};
    flames->shapeAngle = 12;
    flames->shapeRadius = 0.3f;
    flames->startColor = {1.0f, 0.6f, 0.2f, 0.9f};
    flames->startColor2 = {1.0f, 0.35f, 0.1f, 0.9f};
    flames->colorEnd = {0.8f, 0.2f, 0.05f, 0.0f};
    flames->sizeEnd = 0.4f;
    flames->simulationSpace = ParticleSystemSimulationSpace::World;
    auto* fireLight = GameObject::Create("FireLight")->AddComponent<Light>();
    fireLight->color = {1.0f, 0.5f, 0.2f, 1};
    fireLight->intensity = 1.6f;
    fireLight->range = 5;
    fireLight->transform()->position({2.4f, 1.0f, 2.0f});
    // 90 steps of 1/60 s make 1.5 s, longer than the longest flame's 1 s, so the fire is fully
    // burning in the picture. This must come before the muzzle flash is emitted, whose particles
    // last only 0.05 s.
    for (int i = 0; i < 90; ++i) RenderSystem::simulateParticles(1.0f / 60.0f);

    const int weaponLayer = 8;
    cam->cullingMask = ~(1 << weaponLayer);
    auto* wcObj = GameObject::Create("WeaponCamera");
    wcObj->transform()->position({0, 1.7f, -6});
    auto* wc = wcObj->AddComponent<Camera>();
    wc->depth = 1;
    wc->clearFlags = CameraClearFlags::Depth;
    wc->cullingMask = 1 << weaponLayer;
    wc->fieldOfView = 45;
    auto* gun = box("Gun", {0.35f, 1.45f, -5.2f}, material({0.12f, 0.12f, 0.13f, 1}));
    gun->transform()->localScale({0.09f, 0.12f, 0.55f});
    gun->layer(weaponLayer);
    auto* barrelTip = GameObject::Create("MuzzleFlash");
    // The flash needs the weapon layer as well, or the main camera would draw it and the gun's
    // camera would not.
    barrelTip->layer(weaponLayer);
    barrelTip->transform()->position({0.35f, 1.47f, -4.88f});
    auto* flash = barrelTip->AddComponent<ParticleSystem>();
    flash->emissionRate = 0;
    flash->shapeType = ParticleSystemShapeType::Point;
    flash->startSpeed = {0, 0};
    flash->startSize = {0.25f, 0.35f};
    flash->startRotation = {0, 360};
    flash->startLifetime = {0.05f, 0.05f};
    flash->startColor = flash->startColor2 = {1.0f, 0.75f, 0.35f, 1.0f};
    flash->Emit(3);

    auto* ui = canvas();
    auto* hp = uiElement<Image>("im_PlayerHeathBar", ui, {0, 1}, {200, -40}, {320, 26});
    hp->color({0.85f, 0.1f, 0.1f, 0.9f});
    hp->imageType = ImageType::Filled;
    hp->fillMethod = FillMethod::Horizontal;
    hp->fillAmount(0.7f);
    auto* frameImg = uiElement<Image>("HealthFrame", ui, {0, 1}, {200, -40}, {328, 34});
    frameImg->color({0, 0, 0, 0.45f});
    // Siblings are drawn in order, so the frame, though made after the bar, is moved to the front
    // of the list to lie behind it.
    frameImg->transform()->SetSiblingIndex(0);
    auto* cross = uiElement<Image>("im_Crosshair", ui, {0.5f, 0.5f}, {0, 0}, {6, 6});
    cross->color({1, 1, 1, 0.9f});
    auto* kills = uiElement<Text>("Text_Targets", ui, {0, 1}, {200, -80}, {320, 40});
    kills->text("Kills 3 / 12");
    kills->fontSize = 30;
    kills->color({1, 1, 1, 1});
    auto* arabic = uiElement<Text>("Text_Arabic", ui, {1, 0}, {-220, 150}, {400, 50});
    arabic->text("مرحبا بالعالم 75%");
    arabic->fontSize = 32;
    arabic->alignment = TextAnchor::MiddleRight;
    arabic->color({1, 0.9f, 0.6f, 1});
    auto* chinese = uiElement<Text>("Text_Chinese", ui, {1, 0}, {-220, 90}, {400, 50});
    // The colour tag is markup for the last two characters and not text to be shown.
    chinese->text("僵尸来了！<color=#ff4040>小心</color>");
    chinese->fontSize = 32;
    chinese->alignment = TextAnchor::MiddleRight;
    chinese->color({1, 1, 1, 1});
    for (int i = 0; i < 3; ++i) {
        auto* btn = uiElement<Image>("Btn", ui, {1, 0}, {-90.0f - float(i) * 130.0f, 260}, {110, 110});
        btn->color({1, 1, 1, 0.25f});
        btn->imageType = ImageType::Filled;
        btn->fillMethod = FillMethod::Radial360;
        // The three buttons are filled to 1, 0.7 and 0.4, so a whole and two partial radial fills
        // are in the picture.
        btn->fillAmount(1.0f - 0.3f * float(i));
    }
    auto* stick = uiElement<Image>("Joystick", ui, {0, 0}, {170, 170}, {220, 220});
    stick->color({1, 1, 1, 0.18f});
    RenderSystem::renderFrame(false);

    ASSERT_TRUE(RenderSystem::readPixels(px, w, h));
    EXPECT_EQ(w, 1280);
    auto file = std::filesystem::path(GS_BINARY_DIR) / "render-night-street.png";
    ASSERT_TRUE(RenderSystem::screenshot(file));
    // Counts light pixels in a rectangle given from the lower-left corner, without its right and
    // top edges. The limits let both white and the Arabic text's pale yellow through.
    auto brightIn = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = at(x, y);
                if (c.r > 200 && c.g > 180) ++n;
            }
        return n;
    };
    // Anchored at the lower right, the text box is centred at (1060, 150) and 400 x 50 in size,
    // which gives just this rectangle. The Chinese text below sits 60 pixels lower.
    EXPECT_GT(brightIn(860, 125, 1260, 175), 40) << "Arabic text drawn";
    EXPECT_GT(brightIn(860, 65, 1260, 115), 40) << "Chinese text drawn";
    EXPECT_GT(RenderSystem::stats().particles, 20);
    // Keeps the cost of a full scene in view: a change that draws objects more often than needed
    // goes past this limit.
    EXPECT_LT(RenderSystem::stats().drawCalls, 80);
    Screen::setSize(kW, kH);
}

// The context is the API the run asked for, and the shaders are compiled in its language: the
// gles3 run (GS_GL=es3) draws on exactly OpenGL ES 3.0, nothing above it. The other cases skip
// without a context; this one fails in that run, which would otherwise pass having drawn nothing.
TEST(GlContext, IsTheApiTheRunAskedFor) {
    // Null when the run names no API; in that case only the header is checked against the context
    // that was made.
    const char* api = std::getenv("GS_GL");
    if (!ensureContext()) {
        if (api && std::string(api) == "es3") FAIL() << gContextError;
        GTEST_SKIP() << "no GL context could be made: " << gContextError;
    }
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (api && std::string(api) == "es3") {
        EXPECT_TRUE(Window::gles());
        // rfind with position 0 matches only at the start, so this is a test for the beginning of
        // the version string.
        EXPECT_EQ(version.rfind("OpenGL ES 3.0", 0), 0u) << version;
    }
    const std::string header = ShaderProgram::header();
    // The first line of the header has to fit the API of the context, or none of the shaders would
    // compile.
    EXPECT_EQ(header.rfind(Window::gles() ? "#version 300 es\n" : "#version 330 core\n", 0), 0u) << header;
    if (Window::gles()) {
        for (const char* precision : {"precision highp float;", "precision highp int;", "precision mediump sampler2D;"})
            EXPECT_NE(header.find(precision), std::string::npos) << precision;
    }
}

// The same shaders build and draw on OpenGL ES 3.0, the phones' API (only the header differs).
TEST_F(RenderTest, ShadersWorkOnGlEs) {
    // The API is chosen when a context is made, so the present one has to go before another can be
    // asked for.
    RenderSystem::destroyContext();
    setenv("GS_GL", "es", 1);
    std::string why;
    bool made = RenderSystem::createContext(offscreenConfig(), &why);
    // Cleared straight after the attempt, whether it worked or not, so that the contexts made
    // below are no longer asked to be GLES.
    unsetenv("GS_GL");
    if (!made) {
        // Cases that run later need a context, so an ordinary one is made before this case is
        // skipped.
        ASSERT_TRUE(RenderSystem::createContext(offscreenConfig(), &why)) << why;
        GTEST_SKIP() << "no GLES context here: " << why;
    }
    EXPECT_TRUE(Window::gles());
    sunAlongView();
    box("LitBox", {0, 0, 0}, material({0.8f, 0.2f, 0.2f, 1}));
    render();
    // The same colour as the fixture scene's lit box, 0.8 x 1.2 = 0.96 in red, so both APIs are
    // held to one result.
    expectNear(atWorld({0, 0, -0.5f}), rgb(0.96f, 0.24f, 0.24f), 3, "lit box on GLES");
    RenderSystem::destroyContext();
    // Leaves an ordinary context for whatever runs next.
    ASSERT_TRUE(RenderSystem::createContext(offscreenConfig(), &why)) << why;
    EXPECT_FALSE(Window::gles());
}
