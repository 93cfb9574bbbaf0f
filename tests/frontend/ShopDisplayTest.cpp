// The shop's display drawn offscreen at 1280 x 720 from the game's own menu scene: every
// catalogue weapon is in its window from the frame it is chosen, and stands out from the
// window's backdrop (a dark gun on the dark backdrop was a shadow without a shape).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/UpgradeManager.h"
#include "platform/core/Module.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/RectTransform.h"
#include "tests/frontend/MenuFixture.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
// A pixel stands out from the backdrop when its colour is at least this far from it (distance
// in RGB, 0 to 1 a channel): a dark gun's faces on the dark backdrop were closer than that.
constexpr float kStandsOut = 0.08f;

std::string gContextError;
bool ensureContext() {
    if (gs::RenderSystem::hasContext()) return true;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    gs::AppConfig c;
    c.offscreen = true;
    c.width = kWidth;
    c.height = kHeight;
    return gs::RenderSystem::createContext(c, &gContextError);
}

class ShopDisplayTest : public MenuFixture {
protected:
    void SetUp() override {
        if (!ensureContext()) GTEST_SKIP() << "no GL context: " << gContextError;
        MenuFixture::SetUp();
    }

    // The display window's pixels that a change of the display camera's backdrop leaves alone:
    // what is drawn over the backdrop, opaque. `shown` receives the frame on the real backdrop.
    std::vector<bool> opaqueOverBackdrop(std::vector<std::uint8_t>& shown) {
        const glm::vec4 backdrop = cam->backgroundColor;
        std::vector<std::uint8_t> onBlack, onWhite;
        int w = 0, h = 0;
        cam->backgroundColor = {0, 0, 0, 1};
        gs::RenderSystem::renderFrame(false);
        EXPECT_TRUE(gs::RenderSystem::readPixels(onBlack, w, h));
        cam->backgroundColor = {1, 1, 1, 1};
        gs::RenderSystem::renderFrame(false);
        EXPECT_TRUE(gs::RenderSystem::readPixels(onWhite, w, h));
        cam->backgroundColor = backdrop;
        gs::RenderSystem::renderFrame(false);
        EXPECT_TRUE(gs::RenderSystem::readPixels(shown, w, h));
        std::vector<bool> fixed(std::size_t(kWidth) * kHeight, false);
        if (w != kWidth || h != kHeight) {
            ADD_FAILURE() << "frame of " << w << " x " << h;
            return fixed;
        }
        for (std::size_t i = 0; i < fixed.size(); ++i) {
            bool same = true;
            for (int c = 0; c < 3; ++c) same = same && std::abs(int(onBlack[i * 4 + c]) - int(onWhite[i * 4 + c])) <= 3;
            fixed[i] = same;
        }
        return fixed;
    }

    gs::Camera* cam = nullptr;
};

TEST_F(ShopDisplayTest, EveryWeaponIsShownAtOnceAndStandsOutFromTheBackdrop) {
    loadMenu(5);
    ASSERT_EQ(q("click Btn_Start"), "ok");
    q("frames 2");
    UpgradeManager* shop = UpgradeManager::_instance.get();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->_gUpgradeObjs.size(), 20u);
    gs::GameObject* camObj = find("DisplayCamera");
    gs::GameObject* windowObj = find("DisplayWindow");
    ASSERT_TRUE(camObj && windowObj);
    cam = camObj->GetComponent<gs::Camera>();
    ASSERT_NE(cam, nullptr);
    const glm::vec4 r = windowObj->GetComponent<gs::RectTransform>()->screenRect();
    const int x0 = int(std::ceil(r.x)), x1 = int(r.x + r.z), y0 = int(std::ceil(r.y)), y1 = int(r.y + r.w);
    ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x1 <= kWidth && y1 <= kHeight && x1 - x0 > 200 && y1 - y0 > 150);
    const std::uint8_t back[3] = {std::uint8_t(std::lround(cam->backgroundColor.r * 255)),
                                  std::uint8_t(std::lround(cam->backgroundColor.g * 255)),
                                  std::uint8_t(std::lround(cam->backgroundColor.b * 255))};

    // What of the window is the page's own (its frame, the weapon's name, the arrows).
    std::vector<std::uint8_t> frame;
    for (auto& o : shop->_gUpgradeObjs) o->SetActive(false);
    const std::vector<bool> page = opaqueOverBackdrop(frame);

    for (int id = 1; id <= 20; ++id) {
        SCOPED_TRACE("weapon " + std::to_string(id) + " " + shop->ms_UpgradeNames[std::size_t(id - 1)]);
        // Drawn in the frame it is chosen in: no frame is run in between.
        shop->SelectGun(id);
        const std::vector<bool> drawn = opaqueOverBackdrop(frame);
        int pixels = 0, standing = 0;
        double sumLuma = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::size_t i = std::size_t(kHeight - 1 - y) * kWidth + std::size_t(x); // rows from the top
                if (!drawn[i] || page[i]) continue;
                const std::uint8_t* px = &frame[i * 4];
                const float dr = float(px[0] - back[0]), dg = float(px[1] - back[1]), db = float(px[2] - back[2]);
                ++pixels;
                if (std::sqrt(dr * dr + dg * dg + db * db) / 255.0f >= kStandsOut) ++standing;
                sumLuma += (0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2]) / 255.0;
            }
        const int window = (x1 - x0) * (y1 - y0);
        ASSERT_GT(pixels, window / 100) << "no weapon drawn in the window";
        EXPECT_GE(double(standing) / pixels, 0.6) << "share of the weapon's pixels whose colour stands out from the backdrop";
        EXPECT_GE(sumLuma / pixels, 0.13) << "mean brightness of the weapon's pixels";
    }
}

} // namespace
