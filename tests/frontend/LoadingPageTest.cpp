/*
 * Steps a loading page and a splash scene through simulated frames and checks the progress
 * display, the choice of hint, the delayed scene load and the fallback to the menu. SetUp builds
 * the bar and the texts that makePage hands to each page, so it has to run first. The wanted scene
 * travels through StaticVariables::_sSceneToLoad, which the tests fill before the page gets its
 * first frame. Marker objects in the loaded scenes, Arrived and MenuArrived, show that their
 * contents really came in.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "frontend/LoadingPage.h"
#include "game/state/StaticVariables.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"
#include "shell/SplashIntroScene.h"

namespace {

class LoadingPageTest : public ::testing::Test {
protected:
    LoadingPage* page = nullptr;
    gs::Image* bar = nullptr;
    gs::Text* percent = nullptr;
    gs::Text* hint = nullptr;

    void SetUp() override {
        gs::World::get().reset();
        gs::Log::setEcho(false);
        gs::Paths::setContentDir(GS_TEST_DATA_DIR "/shell");
        // Static state outlives the world reset, so a name left by an earlier test would otherwise
        // start a load here.
        StaticVariables::_sSceneToLoad = "";
        auto* canvas = gs::GameObject::Create("Canvas");
        bar = canvas->AddComponent<gs::Image>();
        percent = gs::GameObject::Create("Percent")->AddComponent<gs::Text>();
        hint = gs::GameObject::Create("Hint")->AddComponent<gs::Text>();
        // Differs from the "hint" text given to the page's slots, so a test can tell whether the
        // page replaced it.
        hint->text("the scene's own hint");
    }
    void TearDown() override { gs::World::get().reset(); }

    LoadingPage* makePage(int hints) {
        auto* p = gs::GameObject::Create("LoadingPage")->AddComponent<LoadingPage>();
        p->_ProgressBarSlider = bar;
        p->txt_Loading1 = percent;
        p->Text_Hint = hint;
        p->_sHints.assign(std::size_t(hints), "hint");
        return p;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) gs::World::get().step(1.0 / 60.0);
    }
};

TEST_F(LoadingPageTest, BarRunsAheadOfTheLoadAndNeverPassesAHundred) {
    page = makePage(6);
    // The page needs one frame to start and write its opening "0 %".
    frames(1);
    EXPECT_EQ(percent->text(), "0 %");
    struct Case {
        float progress;
        float fill;
        const char* text;
    } cases[] = {{0.0f, 0.1f, "10 %"}, {0.45f, 0.55f, "55 %"}, {0.9f, 1.0f, "100 %"}, {1.0f, 1.0f, "100 %"}};
    for (auto c : cases) {
        page->ShowLoadProgress(c.progress);
        EXPECT_NEAR(bar->fillAmount(), c.fill, 1e-5) << c.progress;
        EXPECT_EQ(percent->text(), c.text) << c.progress;
    }
}

TEST_F(LoadingPageTest, HintSlotsBeyondSixKeepTheScenesOwnText) {
    // Over many visits with eight slots, about a quarter keep the scene's hint.
    gs::Random::InitState(3);
    int kept = 0, visits = 400;
    for (int i = 0; i < visits; ++i) {
        // The label is shared by all visits and may still hold the text of the previous page.
        hint->text("the scene's own hint");
        LoadingPage* p = makePage(8);
        frames(1);
        ASSERT_GE(p->hintDrawn(), 0);
        ASSERT_LT(p->hintDrawn(), 8);
        if (hint->text() == "the scene's own hint") ++kept;
        gs::World::get().DestroyImmediate(p->gameObject());
    }
    // Slots 6 and 7 of the eight keep the scene's text, so about 2/8 of 400 visits, or 100, are
    // expected; 61 to 139 pass.
    EXPECT_GT(kept, visits / 4 - 40);
    EXPECT_LT(kept, visits / 4 + 40);
}

TEST_F(LoadingPageTest, EmptySceneNameStaysOnTheLoadingScene) {
    page = makePage(6);
    // 200 frames are about 3.3 seconds, well past the two-second mark, so the missing load is due
    // to the empty name and not to the delay.
    frames(200);
    EXPECT_EQ(page->_async, nullptr);
    EXPECT_EQ(percent->text(), "0 %");
}

TEST_F(LoadingPageTest, LoadsTheRequestedSceneTwoSecondsIn) {
    StaticVariables::_sSceneToLoad = "Next";
    page = makePage(6);
    // 119 frames are about 1.98 seconds, just short of the delay. Two more reach about 2.02, which
    // leaves room for rounding in the summed steps.
    frames(119);
    EXPECT_EQ(page->_async, nullptr);
    frames(2);
    ASSERT_NE(page->_async, nullptr);
    // The bound ends the wait if the scene never arrives, and the checks below then fail.
    for (int i = 0; i < 2000 && gs::SceneManager::activeSceneName() != "Next"; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1)); // the file is read on a worker
    }
    EXPECT_EQ(gs::SceneManager::activeSceneName(), "Next");
    EXPECT_NE(gs::GameObject::Find("Arrived"), nullptr);
}

// A scene name with no scene behind it (the stored default "0_Menu") is logged and the player
// goes to the menu, instead of a full bar that never leaves.
TEST_F(LoadingPageTest, AMissingSceneIsLoggedAndTheMenuLoadsInstead) {
    // The second name points out of the scene folder with "../" and has to be treated as missing
    // too.
    for (const char* missing : {"0_Menu", "../Next"}) {
        SCOPED_TRACE(missing);
        gs::World::get().reset();
        // Rebuilds the bar and texts lost in the reset. It also blanks the scene name, so the name
        // must be set afterwards.
        SetUp();
        StaticVariables::_sSceneToLoad = missing;
        // SetUp does not clear the log history here, so the second round still sees the first
        // round's line and has to count from there.
        const std::size_t logged = gs::Log::countContaining("does not exist; going to the menu");
        page = makePage(6);
        for (int i = 0; i < 2000 && !gs::GameObject::Find("MenuArrived"); ++i) frames(1);
        EXPECT_EQ(gs::SceneManager::activeSceneName(), "Menu");
        EXPECT_NE(gs::GameObject::Find("MenuArrived"), nullptr);
        EXPECT_EQ(gs::Log::countContaining("does not exist; going to the menu"), logged + 1);
    }
}

TEST(SplashIntroSceneTest, LoadsTheNextSceneAfterItsTime) {
    gs::World::get().reset();
    gs::Paths::setContentDir(GS_TEST_DATA_DIR "/shell");
    auto* s = gs::GameObject::Create("Splash")->AddComponent<SplashIntroScene>();
    s->nextSceneName = "Next";
    s->timeToLoadNextScene = 1.0f;
    // 59 frames are about 0.98 seconds, under the one second set above; 61 pass it. The marker is
    // expected at once, with no waiting loop as for the loading page.
    for (int i = 0; i < 59; ++i) gs::World::get().step(1.0 / 60.0);
    EXPECT_EQ(gs::GameObject::Find("Arrived"), nullptr);
    for (int i = 0; i < 2; ++i) gs::World::get().step(1.0 / 60.0);
    EXPECT_NE(gs::GameObject::Find("Arrived"), nullptr);
    // No fixture cleans up after this test, so it empties the world itself.
    gs::World::get().reset();
}

} // namespace
