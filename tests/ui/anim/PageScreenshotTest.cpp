// A page shown and hidden through PageAnimHandler, rendered offscreen frame by frame. The PNGs
// land in <build>/screens/page_anim_*.png for a look; the test checks pixels where the
// elements rest.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Module.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "ui/anim/PageAnimHandler.h"
#include "ui/anim/TweenHandler.h"

using namespace gs;
using Effect = TweenHandler::e_EffectType;

namespace {

constexpr int kWidth = 640, kHeight = 360; // half the 1280 x 720 reference: canvas scale 0.5
constexpr float kDt = 1.0f / 60.0f;

std::string gContextError;
// Creates the context on the first call and reuses it afterwards. The video driver has to be in
// the environment before createContext() starts SDL, and UiSystem is installed once, together with
// the new context. On failure the reason stays in gContextError for the skip message.
bool ensureContext() {
    if (RenderSystem::hasContext()) return true;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    AppConfig c;
    c.offscreen = true;
    c.width = kWidth;
    c.height = kHeight;
    if (!RenderSystem::createContext(c, &gContextError)) return false;
    UiSystem::install();
    return true;
}

struct Rgb {
    int r, g, b;
};

class PageScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ensureContext()) GTEST_SKIP() << "no GL context: " << gContextError;
        World::get().reset();
        Tween::StopAll();
        std::filesystem::create_directories(outDir());

        auto* camObj = GameObject::Create("Main Camera");
        camObj->tag("MainCamera");
        auto* cam = camObj->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        // Black stands for "nothing drawn here": the checks for hidden elements rely on the camera
        // clearing to it.
        cam->backgroundColor = {0, 0, 0, 1};

        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        RectTransform::ensure(canvas);

        page = GameObject::Create("Page");
        // The page stays inactive while it is built. The handlers hide their elements when they
        // are enabled, so their fields have to be set by then.
        page->SetActive(false);
        page->transform()->SetParent(canvas->transform(), false);
        auto* pr = RectTransform::ensure(page);
        // Stretched anchors with no size of their own make the page fill the canvas, so an
        // element's position is its distance from the canvas centre, the same coordinates that
        // at() takes.
        pr->anchorMin({0, 0});
        pr->anchorMax({1, 1});
        pr->sizeDelta({0, 0});

        // A grey backdrop that fades in, a red title sliding down from the top, a green button
        // growing and turning in, a blue bar filling from the left.
        auto* bg = element("Backdrop", {0, 0}, {1280, 720}, {0.3f, 0.3f, 0.3f, 1});
        auto* bgh = bg->AddComponent<TweenHandler>();
        bgh->m_EffectType = Effect::AlphaFade;
        bgh->mf_Time = 0.3f;
        bgh->effectType = EaseType::linear;

        title = element("Title", {0, 250}, {400, 80}, {0.9f, 0.1f, 0.1f, 1});
        // The effect type is left at its default, which is the slide.
        auto* th = title->AddComponent<TweenHandler>();
        th->m_SlideFrom = TweenHandler::e_SlideFrom::Up;
        th->mf_Time = 0.4f;
        th->effectType = EaseType::easeOutBack;

        button = element("Button", {0, -150}, {240, 90}, {0.1f, 0.8f, 0.2f, 1});
        auto* bh = button->AddComponent<TweenHandler>();
        bh->m_EffectType = Effect::Scale;
        bh->mb_NeedRotation = true;
        bh->mf_Time = 0.35f;
        bh->mf_Delay = 0.2f;
        bh->effectType = EaseType::easeOutBack;

        bar = element("Bar", {0, 0}, {600, 40}, {0.2f, 0.3f, 1.0f, 1});
        auto* img = bar->GetComponent<Image>();
        // The fill amount cuts the bar off along its width, so a partly filled bar shows its left
        // end and leaves the right end to the backdrop.
        img->imageType = ImageType::Filled;
        img->fillMethod = FillMethod::Horizontal;
        img->fillOrigin = Image::Left;
        auto* fh = bar->AddComponent<TweenHandler>();
        fh->m_EffectType = Effect::ImageFill;
        fh->mf_FillVal = 1.0f;
        fh->mf_Time = 0.4f;
        fh->mf_Delay = 0.3f;
        fh->effectType = EaseType::linear;

        // Added after the elements, since it gathers the handlers found under the page when the
        // page first becomes active.
        anim = page->AddComponent<PageAnimHandler>();
        page->SetActive(true);
    }
    void TearDown() override {
        // Tweens are stopped before the objects they animate are destroyed.
        Tween::StopAll();
        World::get().reset();
    }

    GameObject* element(const std::string& name, glm::vec2 at, glm::vec2 size, glm::vec4 colour) {
        auto* g = GameObject::Create(name);
        g->transform()->SetParent(page->transform(), false);
        auto* r = RectTransform::ensure(g);
        r->sizeDelta(size);
        r->anchoredPosition(at);
        g->AddComponent<Image>()->color(colour);
        return g;
    }

    static std::filesystem::path outDir() { return std::filesystem::path(GS_BINARY_DIR) / "screens"; }

    // Renders, writes the numbered PNG and keeps the pixels for sampling.
    void shot(const std::string& label) {
        // The running number keeps the pictures in the order they were taken, for example
        // page_anim_00_hidden.png. It starts again at 0 for each test of this fixture.
        char name[64];
        std::snprintf(name, sizeof name, "page_anim_%02d_%s.png", shots++, label.c_str());
        std::string err;
        ASSERT_TRUE(RenderSystem::screenshot(outDir() / name, &err)) << err;
        int w = 0, h = 0;
        ASSERT_TRUE(RenderSystem::readPixels(pixels, w, h));
        // at() computes its index from kWidth and kHeight, so a picture of another size would be
        // sampled at the wrong place or past its end.
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
    }
    // The pixel at canvas point p (centre origin, y up, reference units).
    Rgb at(glm::vec2 p) const {
        // Halves the reference units and flips y, because row 0 is the top of the picture. The
        // title's (0, 250) becomes x = 320 and yUp = 180 + 125 = 305, which is row 359 - 305 = 54.
        // The point has to lie on the canvas; nothing here clamps it.
        int x = int(kWidth / 2 + p.x * 0.5f), yUp = int(kHeight / 2 + p.y * 0.5f);
        int row = kHeight - 1 - yUp;
        const std::uint8_t* px = &pixels[(std::size_t(row) * kWidth + std::size_t(x)) * 4];
        return {px[0], px[1], px[2]};
    }
    // The limits sit well away from the colours set in SetUp(): the title's red of 0.9 reads as
    // about 230 and its green of 0.1 as about 26. The backdrop's 0.3 gives 0.3 x 255 = 76.5, hence
    // the 77 below.
    static bool reddish(Rgb c) { return c.r > 180 && c.g < 60; }
    static bool greenish(Rgb c) { return c.g > 150 && c.r < 60; }
    static bool bluish(Rgb c) { return c.b > 200 && c.r < 90; }
    static bool backdrop(Rgb c) { return std::abs(c.r - 77) < 12 && std::abs(c.g - 77) < 12; }
    static bool black(Rgb c) { return c.r < 12 && c.g < 12 && c.b < 12; }

    // Steps whole frames until the time is reached. The small margin keeps rounding in the summed
    // time from adding a frame: 0.1 s is six steps, not seven.
    void runFor(double seconds) {
        const double until = World::get().time() + seconds;
        while (World::get().time() + 1e-6 < until) World::get().step(kDt);
    }

    GameObject *canvas = nullptr, *page = nullptr, *title = nullptr, *button = nullptr, *bar = nullptr;
    PageAnimHandler* anim = nullptr;
    std::vector<std::uint8_t> pixels;
    int shots = 0;
};

TEST_F(PageScreenshotTest, EntranceAndExitOnScreen) {
    // The bar reaches from -300 to 300, so both of its points lie 20 units inside an end. The
    // corner is covered by the backdrop alone.
    const glm::vec2 titleAt{0, 250}, buttonAt{0, -150}, barLeft{-280, 0}, barRight{280, 0}, corner{-600, -330};

    World::get().step(kDt);
    shot("hidden");
    EXPECT_TRUE(black(at(titleAt)));
    EXPECT_TRUE(black(at(buttonAt)));
    EXPECT_TRUE(black(at(barLeft)));
    EXPECT_TRUE(black(at(corner)));

    anim->Call_TweenIn();
    // Even if the linear fade took the full 0.3 s, a third of it would bring the backdrop to about
    // 25 of 255, above the 12 that black() accepts.
    runFor(0.1);
    shot("entering");
    EXPECT_FALSE(reddish(at(titleAt)));   // still on its way down
    EXPECT_FALSE(greenish(at(buttonAt))); // its delay is not over
    EXPECT_FALSE(black(at(corner)));      // the backdrop is fading in

    // At 0.4 s the bar is 0.1 s past its 0.3 s delay, so the fill has covered the left point but
    // not yet the right one.
    runFor(0.3);
    shot("filling");
    EXPECT_TRUE(bluish(at(barLeft)));
    EXPECT_FALSE(bluish(at(barRight)));

    // One second in total is past the longest entrance, the bar's 0.3 s delay plus 0.4 s.
    runFor(0.6);
    shot("shown");
    EXPECT_TRUE(reddish(at(titleAt)));
    EXPECT_TRUE(greenish(at(buttonAt)));
    EXPECT_TRUE(bluish(at(barLeft)));
    EXPECT_TRUE(bluish(at(barRight)));
    EXPECT_TRUE(backdrop(at(corner)));

    // The menu's page switch: exits, the page goes inactive in the same frame; shown again, it
    // starts hidden and plays the whole entrance once more.
    anim->Call_TweenOut();
    page->SetActive(false);
    runFor(0.5);
    page->SetActive(true);
    // No entrance has been called since the page came back, so this frame must show the elements
    // still hidden.
    World::get().step(kDt);
    shot("switched_back");
    EXPECT_TRUE(black(at(titleAt)));
    EXPECT_TRUE(black(at(barRight)));
    anim->Call_TweenIn();
    runFor(1.0);
    shot("shown_again");
    EXPECT_TRUE(reddish(at(titleAt)));
    EXPECT_TRUE(greenish(at(buttonAt)));
    EXPECT_TRUE(bluish(at(barRight)));
    EXPECT_TRUE(backdrop(at(corner)));

    // An exit on a page that stays active: everything leaves at once.
    anim->Call_TweenOut();
    // One frame is enough because slide, scale and fill exits ignore the entrance delays, and no
    // exit delay is set for the backdrop.
    World::get().step(kDt);
    shot("gone");
    EXPECT_TRUE(black(at(titleAt)));
    EXPECT_TRUE(black(at(buttonAt)));
    EXPECT_TRUE(black(at(barRight)));
    EXPECT_TRUE(black(at(corner)));
}

} // namespace
