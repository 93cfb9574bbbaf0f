// The small banner's corner is the ads' own: every screen the banner can be up over, at every
// aspect from 4:3 to 21:9, keeps its buttons and texts out of the rectangle the banner takes.
// Scenes and templates are found on disk, so a new screen is checked as soon as it exists.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"
#include "platform/data/Templates.h"
#include "platform/render/Screen.h"
#include "platform/services/AdMobTypes.h"
#include "platform/services/RemoteAddresses.h"
#include "platform/services/TestAdOverlay.h"
#include "platform/services/TestAdStage.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "tests/support/ObjectPath.h"
#include "tests/support/ScratchStore.h"

namespace {

struct Source {
    std::string kind; // "scenes" or "templates"
    std::string name;
};

void PrintTo(const Source& s, std::ostream* os) { *os << s.kind << "/" << s.name; }

// Screens the small banner is never up over: the splash and loading screens (a scene change
// takes the banner away, and the loading screen shows the medium rectangle), the start-up
// road's pages and the exit pages, which hide the banner while they are open.
bool neverUnderTheBanner(const std::string& path) {
    for (const char* part :
         {"LoadingPage", "UserAgreementPage", "ExitPage_WithInternet", "ExitPage_WithoutInternet", "ExitPage_NoInternet"})
        if (path.find(part) != std::string::npos) return true;
    return false;
}

std::vector<Source> screens() {
    std::vector<Source> out;
    for (const char* scene : {"Menu", "Theme_1", "Theme_2", "Theme_3", "BountySet_2", "StartUp"})
        out.push_back({"scenes", scene});
    const std::filesystem::path dir = std::filesystem::path(GS_CONTENT_DIR) / "templates";
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".json" && e.path().stem().string().rfind("UI_", 0) == 0) names.push_back(e.path().stem());
    std::sort(names.begin(), names.end());
    for (const auto& n : names) out.push_back({"templates", n});
    return out;
}

class AdSafeArea : public ::testing::TestWithParam<Source> {
protected:
    void SetUp() override {
        gs::Log::setEcho(false);
        gs::Paths::setContentDir(GS_CONTENT_DIR);
        store_.open("adsafe", ScratchStore::DataDir::Keep);
        gs::RemoteAddresses::setBase("http://127.0.0.1:9"); // scenes that download find nothing listening
        gs::World::get().reset();
    }
    void TearDown() override {
        gs::World::get().reset();
        gs::Screen::setSize(1280, 720);
        gs::RemoteAddresses::setBase(std::nullopt);
        store_.close();
    }
    ScratchStore store_;
};

bool overlaps(const glm::vec4& a, const glm::vec4& b) {
    const float w = std::min(a.x + a.z, b.x + b.z) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.w, b.y + b.w) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f;
}

TEST_P(AdSafeArea, NoButtonOrTextUnderTheSmallBannerAtAnyAspect) {
    const Source& src = GetParam();
    if (src.kind == "scenes") {
        std::string error;
        ASSERT_TRUE(gs::SceneManager::LoadSceneNow(src.name, &error)) << error;
    } else {
        // A pop-up template, mounted full-screen on a canvas as the game mounts it.
        gs::GameObject* canvas = gs::GameObject::Create("Canvas");
        canvas->AddComponent<gs::RectTransform>();
        gs::Canvas* c = canvas->AddComponent<gs::Canvas>();
        c->matchWidthOrHeight = 1.0f;
        ASSERT_NE(gs::Templates::Instantiate(src.name, {}, {}, canvas->transform()), nullptr);
    }
    // The banner as the test network draws it, in its corner.
    gs::TestAdStage stage;
    gs::TestAdOverlay overlay(stage);
    gs::TestAdBanner banner;
    banner.id = 1;
    banner.network = "AdMob";
    banner.label = "Test ad: AdMob banner 320x50";
    banner.width = gs::AdSize::Banner().width;
    banner.height = gs::AdSize::Banner().height;
    banner.position = gs::AdPosition::TopRight;
    overlay.bannerShown(banner);
    gs::GameObject* strip = gs::GameObject::Find("TestAdBanner1");
    ASSERT_NE(strip, nullptr);

    int failures = 0;
    // 4:3, 16:10, 16:9, 19.5:9 and 21:9 phones and tablets.
    for (const auto& [w, h] :
         {std::pair{1440, 1080}, std::pair{1920, 1200}, std::pair{1280, 720}, std::pair{2340, 1080}, std::pair{2520, 1080}}) {
        gs::Screen::setSize(w, h);
        for (gs::GameObject* g : gs::World::get().objects())
            if (auto* c = g->GetComponent<gs::Canvas>(); c && c->isRootCanvas()) c->layout();
        const glm::vec4 ad = gs::RectTransform::of(strip)->screenRect();
        for (gs::GameObject* g : gs::World::get().objects()) {
            auto* rect = gs::RectTransform::of(g);
            if (!rect || g == strip || g->transform()->IsChildOf(strip->transform())) continue;
            auto* text = g->GetComponent<gs::Text>();
            auto* control = g->GetComponent<gs::Selectable>();
            if (!text && !control) continue;
            const std::string path = objectPath(g);
            if (neverUnderTheBanner(path)) continue;
            const glm::vec4 r = rect->screenRect();
            // A full-screen catcher (a pop-up's dimmed backdrop) is under everything by design.
            if (control && !text && r.z * r.w > 0.5f * float(w) * float(h)) continue;
            if (overlaps(r, ad) && ++failures <= 40)
                ADD_FAILURE() << src.name << ": " << path << (control ? " (button)" : " (text)") << " at " << w << "x" << h
                              << " lies under the banner: " << r.x << "," << r.y << " " << r.z << "x" << r.w << " px, banner "
                              << ad.x << "," << ad.y << " " << ad.z << "x" << ad.w;
        }
    }
    EXPECT_EQ(failures, 0) << src.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, AdSafeArea, ::testing::ValuesIn(screens()),
                         [](const ::testing::TestParamInfo<Source>& i) { return i.param.kind + "_" + i.param.name; });

} // namespace
