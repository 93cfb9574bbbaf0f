// The test ads as the player sees them: UI objects on a canvas of their own, with buttons that
// work through the same path as the console's click.

#include <gtest/gtest.h>

#include "AdRig.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/AdMobBannerView.h"
#include "platform/services/AdMobInterstitialAd.h"
#include "platform/services/AdMobRewardedAd.h"
#include "platform/services/AdMobSdk.h"
#include "platform/services/TestAdOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace gs {
namespace {

using Events = std::vector<std::string>;

// Connects a simulated ad SDK to the overlay that draws its ads, and lets tests move time forward
// and press buttons by object name. Each test starts and ends with an empty world.
class TestAdOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::get().reset();
        rig.stage.setPresenter(&overlay);
    }
    void TearDown() override {
        // Detached first, so the stage no longer calls the overlay while the world's objects are
        // removed.
        rig.stage.setPresenter(nullptr);
        World::get().reset();
    }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 1.1 s gives 66 frames and 0.1 s gives 6.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) {
            rig.frame();
            World::get().step(1.0f / 60.0f);
        }
    }
    static bool shown(const char* name) {
        // A missing object and an inactive one both count as not shown.
        GameObject* g = GameObject::Find(name);
        return g && g->activeInHierarchy();
    }
    static bool press(const char* name) {
        GameObject* g = GameObject::Find(name);
        // False means that the object was not found or that the button refused the press. An
        // object that is found must carry a Button.
        return g && g->GetComponent<Button>()->Press();
    }

    test::AdRig<AdMobSdk> rig;
    // Declared after rig because it is built from rig.stage; members are destroyed in reverse, so
    // it also goes before the stage.
    TestAdOverlay overlay{rig.stage};
};

TEST_F(TestAdOverlayTest, InterstitialShowsItsCloseButtonAfterTwoSeconds) {
    auto ad = rig.sdk->createInterstitialAd("i");
    ad->onAdOpening.subscribe(rig.note("opening"));
    ad->onAdClosed.subscribe(rig.note("closed"));
    ad->loadAd();
    // Loading takes simulated time, and 1.1 s of frames is enough for the ad to be ready to show.
    run(1.1);
    ad->show();
    run(0.1);
    ASSERT_TRUE(shown("TestAdFullScreen"));
    EXPECT_EQ(GameObject::Find("TestAdLabel")->GetComponent<Text>()->text(), "Test ad: AdMob interstitial");
    EXPECT_FALSE(shown("TestAdClose"));
    // Pressing by name must not get round the wait while the button is hidden.
    EXPECT_FALSE(press("TestAdClose"));
    // With the 0.1 s above, 2.1 s have now passed, just beyond the two-second wait.
    run(2.0);
    ASSERT_TRUE(shown("TestAdClose"));
    EXPECT_TRUE(press("TestAdClose"));
    run(0.1);
    EXPECT_FALSE(GameObject::Find("TestAdFullScreen"));
    EXPECT_EQ(rig.take(), (Events{"opening", "closed"}));
}

TEST_F(TestAdOverlayTest, RewardedVideoCountsDownThenCloses) {
    auto ad = rig.sdk->createRewardedAd("r");
    ad->onUserEarnedReward.subscribe(rig.note("reward"));
    ad->onAdClosed.subscribe(rig.note("closed"));
    ad->loadAd();
    run(1.1);
    ad->show();
    run(0.1);
    // The remaining time is rounded up: after 0.1 s, 4.9 s are left and the text says 5.
    EXPECT_EQ(GameObject::Find("TestAdCountdown")->GetComponent<Text>()->text(), "Reward in 5 s");
    EXPECT_FALSE(shown("TestAdClose"));
    run(3.0);
    // After 3.1 s in all, 1.9 s are left, shown as 2.
    EXPECT_EQ(GameObject::Find("TestAdCountdown")->GetComponent<Text>()->text(), "Reward in 2 s");
    // This brings the total to 5.2 s, past the five-second video, and the ad closes with no press.
    run(2.1);
    EXPECT_FALSE(GameObject::Find("TestAdFullScreen"));
    // The order matters: the reward must arrive before the close event.
    EXPECT_EQ(rig.take(), (Events{"reward:coins 1", "closed"}));
}

TEST_F(TestAdOverlayTest, BannersSitInTheirCornerAtTheirSize) {
    auto small = rig.sdk->createBannerView("b", AdSize::Banner(), AdPosition::TopRight);
    auto medium = rig.sdk->createBannerView("b", AdSize::MediumRectangle(), AdPosition::TopLeft);
    small->loadAd();
    medium->loadAd();
    run(1.1);
    // The number in the name follows the order in which the banners were made and loaded, so the
    // small one is 1 and the medium one 2.
    auto* strip = RectTransform::of(GameObject::Find("TestAdBanner1"));
    ASSERT_TRUE(strip);
    // Canvas units are twice the ad's nominal size: 320x50 becomes 640x100, and 300x250 below
    // becomes 600x500.
    EXPECT_EQ(strip->sizeDelta(), glm::vec2(640, 100));
    // Anchors run from 0 at the left and bottom to 1 at the right and top, so (1, 1) is the top
    // right corner and (0, 1) the top left.
    EXPECT_EQ(strip->anchorMin(), glm::vec2(1, 1));
    auto* box = RectTransform::of(GameObject::Find("TestAdBanner2"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->sizeDelta(), glm::vec2(600, 500));
    EXPECT_EQ(box->anchorMin(), glm::vec2(0, 1));
    medium->hide();
    run(0.1);
    EXPECT_FALSE(GameObject::Find("TestAdBanner2"));
    EXPECT_TRUE(GameObject::Find("TestAdBanner1"));
}

// Behind a full-screen ad the game stands still and is silent; both come back when it closes,
// and what the game set meanwhile (the pause page's time scale) wins.
TEST_F(TestAdOverlayTest, FullScreenAdPausesAndMutesTheGame) {
    struct Case {
        float scaleBefore, volumeBefore;
        float scaleDuring; // < 0: the game leaves it alone
        float scaleAfter;
    };
    // The first case is plain play. In the second the game was already stopped and silent, and
    // must stay so. In the third the game sets the scale to 0.5 during the ad; that value survives
    // the close, while the volume returns to its earlier 0.5.
    for (const Case& k : {Case{1.0f, 1.0f, -1.0f, 1.0f}, Case{0.0f, 0.0f, -1.0f, 0.0f}, Case{1.0f, 0.5f, 0.5f, 0.5f}}) {
        World::get().timeScale(k.scaleBefore);
        AudioListener::setVolume(k.volumeBefore);
        auto ad = rig.sdk->createInterstitialAd("i");
        ad->loadAd();
        run(1.1);
        ad->show();
        // Checked with no frame in between, so the pause has to take effect inside show().
        EXPECT_EQ(World::get().timeScale(), 0.0f);
        EXPECT_EQ(AudioListener::volume(), 0.0f);
        EXPECT_TRUE(RenderSystem::camerasCovered()); // the scene is not drawn behind the ad
        if (k.scaleDuring >= 0.0f) World::get().timeScale(k.scaleDuring);
        // The close button still appears with the world's time scale at 0, so the ad's clock does
        // not depend on it.
        run(2.1);
        EXPECT_TRUE(press("TestAdClose"));
        // Again no frame has run: the press itself must bring the scale, sound and cameras back.
        EXPECT_EQ(World::get().timeScale(), k.scaleAfter);
        EXPECT_EQ(AudioListener::volume(), k.volumeBefore);
        EXPECT_FALSE(RenderSystem::camerasCovered());
    }
    // Time scale and volume are shared by the whole process, so later tests need the normal values
    // back.
    World::get().timeScale(1.0f);
    AudioListener::setVolume(1.0f);
}

TEST_F(TestAdOverlayTest, RewardedVideoOffersSkipThenCloseAfterTheReward) {
    AdTestSettings s;
    // A negative value turns off the automatic close that the earlier rewarded test relies on.
    s.rewardedAutoClose = -1.0; // the player closes it
    rig.sdk->setSettings(s);
    auto ad = rig.sdk->createRewardedAd("r");
    ad->onUserEarnedReward.subscribe(rig.note("reward"));
    ad->onAdClosed.subscribe(rig.note("closed"));
    // The same ad object is loaded and shown twice, which also checks that it can be used again
    // after a skip.
    for (bool skip : {true, false}) {
        ad->loadAd();
        run(1.1);
        ad->show();
        run(2.0);
        EXPECT_TRUE(shown("TestAdSkip"));
        EXPECT_FALSE(shown("TestAdClose"));
        // Two of the five seconds give 0.4. One frame is about 0.003 of the bar, so the tolerance
        // allows for a frame or two.
        EXPECT_NEAR(GameObject::Find("TestAdProgressFill")->GetComponent<Image>()->fillAmount(), 0.4f, 0.01f);
        if (skip) {
            EXPECT_TRUE(press("TestAdSkip"));
            run(0.1);
            // Skipping closes the ad without a reward.
            EXPECT_EQ(rig.take(), Events{"closed"});
            continue;
        }
        // 5.1 s in all, just past the end of the video.
        run(3.1);
        EXPECT_FALSE(shown("TestAdSkip"));
        ASSERT_TRUE(shown("TestAdClose"));
        EXPECT_EQ(GameObject::Find("TestAdCountdown")->GetComponent<Text>()->text(), "Reward earned");
        // take() is called before the press to show that the reward comes at the end of the video
        // and does not wait for the close.
        EXPECT_EQ(rig.take(), Events{"reward:coins 1"});
        EXPECT_TRUE(press("TestAdClose"));
        run(0.1);
        EXPECT_EQ(rig.take(), Events{"closed"});
    }
}

} // namespace
} // namespace gs
