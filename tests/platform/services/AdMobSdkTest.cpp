/*
 * Steps the AdMob substitute through simulated frames and checks which events come out, in what
 * order and after how long. A test builds a Rig, which owns the stage and the SDK, creates ads
 * from the SDK, hooks them to the rig's log with listen(), moves time on with run() or frame(),
 * and compares what take() returns. Since take() also empties the log, a check sees just the
 * events since the previous take(). Waits are picked to end shortly before or after a threshold,
 * such as the one second a load takes.
 */
#include <gtest/gtest.h>

#include "AdRig.h"
#include "platform/services/AdMobBannerView.h"
#include "platform/services/AdMobInterstitialAd.h"
#include "platform/services/AdMobRewardedAd.h"
#include "platform/services/AdMobSdk.h"

namespace gs {
namespace {

using Rig = test::AdRig<AdMobSdk>;
using Events = std::vector<std::string>;

// The ad types do not all have the same events, so the last three are subscribed behind a requires
// check and dropped at compile time for a type without them. The recorders hold a pointer to the
// rig: declare the rig before the ad, so that the ad is destroyed first.
template <class Ad>
void listen(Rig& rig, Ad& ad) {
    ad.onAdLoaded.subscribe(rig.note("loaded"));
    ad.onAdFailedToLoad.subscribe(rig.note("failedToLoad"));
    ad.onAdOpening.subscribe(rig.note("opening"));
    ad.onAdClosed.subscribe(rig.note("closed"));
    if constexpr (requires { ad.onAdFailedToShow; }) ad.onAdFailedToShow.subscribe(rig.note("failedToShow"));
    if constexpr (requires { ad.onUserEarnedReward; }) ad.onUserEarnedReward.subscribe(rig.note("reward"));
    if constexpr (requires { ad.onAdLeavingApplication; }) ad.onAdLeavingApplication.subscribe(rig.note("leaving"));
}

// The callback may not run inside initialize(), so the count is read once before any frame.
// run(0.2) then steps 12 frames, within which it must have run exactly once.
TEST(AdMobSdk, InitialiseCompletesOnALaterFrame) {
    Rig rig;
    int done = 0;
    rig.sdk->initialize([&] { ++done; });
    EXPECT_EQ(done, 0);
    rig.run(0.2);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(rig.sdk->initialized());
}

TEST(AdMobSdk, InterstitialLoadsShowsAndClosesAfterItsCloseButton) {
    Rig rig;
    auto ad = rig.sdk->createInterstitialAd("unit-i");
    listen(rig, *ad);
    ad->loadAd();
    // 0.9 s is 54 frames, short of the default load delay of 1.0 s. The 12 frames of the next
    // run() bring the total to 66, or 1.1 s, which is past it.
    rig.run(0.9);
    EXPECT_FALSE(ad->isLoaded());
    rig.run(0.2);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(rig.take(), Events{"loaded"});

    ad->show();
    EXPECT_TRUE(rig.take().empty()); // events come between frames, never inside the call
    rig.frame();
    EXPECT_EQ(rig.take(), Events{"opening"});
    EXPECT_FALSE(ad->isLoaded()); // one load, one show
    ASSERT_TRUE(rig.stage.fullScreen());
    EXPECT_EQ(rig.stage.fullScreen()->label, "Test ad: AdMob interstitial");

    // One frame has passed since show(), so this makes 91 frames, about 1.52 s, still under the
    // default close delay of 2.0 s. The later run(0.6) adds 36 for about 2.12 s, and the button is
    // there.
    rig.run(1.5);
    EXPECT_FALSE(rig.stage.pressClose()); // no close button yet
    // A press on the ad reports "leaving" but does not take the ad down; it stays until the close
    // button is pressed.
    rig.stage.pressAd();
    rig.run(0.6);
    EXPECT_TRUE(rig.stage.fullScreen()->closeAvailable);
    EXPECT_TRUE(rig.stage.pressClose());
    rig.frame();
    EXPECT_EQ(rig.take(), (Events{"leaving", "closed"}));
    EXPECT_FALSE(rig.stage.fullScreen());

    ad->show(); // nothing loaded: nothing happens
    rig.run(0.1);
    EXPECT_TRUE(rig.take().empty());
}

TEST(AdMobSdk, RewardedVideoGivesOneRewardThenCloses) {
    Rig rig;
    auto ad = rig.sdk->createRewardedAd("unit-r");
    listen(rig, *ad);
    ad->loadAd();
    rig.run(1.1);
    ad->show();
    // 294 frames, 4.9 s into the video, give no reward yet. The next 12 frames reach 5.1 s, by
    // which time the video has ended, paid out and closed by itself, with the reward reported
    // before "closed".
    rig.run(4.9);
    EXPECT_EQ(rig.take(), (Events{"loaded", "opening"}));
    rig.run(0.2);
    EXPECT_EQ(rig.take(), (Events{"reward:coins 1", "closed"}));
    EXPECT_FALSE(rig.stage.fullScreen());
}

TEST(AdMobSdk, RewardedVideoClosedEarlyGivesNoReward) {
    Rig rig;
    auto ad = rig.sdk->createRewardedAd("unit-r");
    listen(rig, *ad);
    ad->loadAd();
    rig.run(1.1);
    ad->show();
    rig.run(2);
    EXPECT_TRUE(rig.stage.pressClose());
    // Runs to about 7 s after show(), well past the point where a full video would have paid out,
    // so a late reward would appear in the log.
    rig.run(5);
    EXPECT_EQ(rig.take(), (Events{"loaded", "opening", "closed"}));
}

// Runs both formats through each kind of forced failure. The settings go to the SDK when the rig
// is built, so every case needs a rig of its own.
TEST(AdMobSdk, FailuresFromTheSettings) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*configure)(AdTestSettings&);
        Events interstitial;
        Events rewarded;
    };
    const Case cases[] = {
        {"no fill",
         [](AdTestSettings& s) { s.admob.interstitial.fillRate = s.admob.rewarded.fillRate = 0; },
         {"failedToLoad:No fill."},
         {"failedToLoad:No fill."}},
        {"load failure",
         [](AdTestSettings& s) { s.admob.interstitial.failLoad = s.admob.rewarded.failLoad = true; },
         {"failedToLoad:Internal error (forced by the ad test settings)"},
         {"failedToLoad:Internal error (forced by the ad test settings)"}},
        {"show failure",
         [](AdTestSettings& s) { s.admob.interstitial.failShow = s.admob.rewarded.failShow = true; },
         {"loaded", "failedToShow:Ad failed to show (forced by the ad test settings)"},
         {"loaded", "failedToShow:Ad failed to show (forced by the ad test settings)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdTestSettings s;
        c.configure(s);
        Rig rig(s);
        auto i = rig.sdk->createInterstitialAd("i");
        listen(rig, *i);
        i->loadAd();
        rig.run(1.1);
        // Also called when the load failed. The expected lists hold no second event for that, so
        // showing an ad that never loaded must stay silent.
        i->show();
        rig.run(6);
        EXPECT_EQ(rig.take(), c.interstitial);
        EXPECT_FALSE(rig.stage.fullScreen());

        auto r = rig.sdk->createRewardedAd("r");
        listen(rig, *r);
        r->loadAd();
        rig.run(1.1);
        r->show();
        rig.run(6);
        EXPECT_EQ(rig.take(), c.rewarded);
    }
}

TEST(AdMobSdk, OneFullScreenAdAtATime) {
    Rig rig;
    auto i = rig.sdk->createInterstitialAd("i");
    auto r = rig.sdk->createRewardedAd("r");
    listen(rig, *r);
    i->loadAd();
    r->loadAd();
    rig.run(1.1);
    // Throws away the "loaded" event so that the log holds just what the two show() calls cause.
    // The interstitial has no recorder and takes the screen first, so the failure logged is the
    // rewarded ad's.
    rig.take();
    i->show();
    r->show();
    rig.frame();
    EXPECT_EQ(rig.take(), Events{"failedToShow:Another ad is on screen"});
}

TEST(AdMobSdk, BannersKeepTheirSizePositionAndVisibility) {
    Rig rig;
    auto small = rig.sdk->createBannerView("b", AdSize::Banner(), AdPosition::TopRight);
    auto medium = rig.sdk->createBannerView("b", AdSize::MediumRectangle(), AdPosition::TopLeft);
    listen(rig, *small);
    small->loadAd();
    medium->loadAd();
    // Hiding while the load is still pending must stick: finishing the load may not bring the
    // banner up.
    small->hide();
    medium->hide();
    rig.run(1.1);
    EXPECT_EQ(rig.take(), Events{"loaded"});
    EXPECT_TRUE(rig.stage.visibleBanners().empty()); // loaded, and hidden

    small->show();
    auto shown = rig.stage.visibleBanners();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].width, 320);
    EXPECT_EQ(shown[0].height, 50);
    EXPECT_EQ(shown[0].position, AdPosition::TopRight);
    EXPECT_EQ(shown[0].label, "Test ad: AdMob banner 320x50");
    // Both banners use the same unit name, so this checks that hiding one leaves the other alone.
    medium->show();
    medium->hide();
    EXPECT_TRUE(small->isOnScreen());
    EXPECT_FALSE(medium->isOnScreen());

    EXPECT_TRUE(rig.stage.pressBanner(shown[0].id));
    rig.frame();
    EXPECT_EQ(rig.take(), (Events{"opening", "leaving", "closed"}));

    small->destroy();
    EXPECT_TRUE(rig.stage.visibleBanners().empty());
    // After destroy() the object still exists but has no banner on the stage, and show() must not
    // bring one back.
    small->show();
    EXPECT_TRUE(rig.stage.visibleBanners().empty());
}

TEST(AdMobSdk, DroppedAdsGoQuietly) {
    Rig rig;
    auto banner = rig.sdk->createBannerView("b", AdSize::Banner(), AdPosition::TopRight);
    auto inter = rig.sdk->createInterstitialAd("i");
    auto reward = rig.sdk->createRewardedAd("r");
    listen(rig, *banner);
    listen(rig, *inter);
    listen(rig, *reward);
    banner->loadAd();
    inter->loadAd();
    reward->loadAd();
    // Both ads are dropped while their loads are pending. The run of 2 s passes the load delay, so
    // a load that outlived its ad would add another "loaded".
    banner.reset();
    inter.reset();
    rig.run(2);
    EXPECT_EQ(rig.take(), Events{"loaded"}); // only the rewarded ad is still there
    reward->show();
    rig.run(1);
    EXPECT_EQ(rig.take(), Events{"opening"});
    reward.reset(); // taken off the screen with it
    EXPECT_FALSE(rig.stage.fullScreen());
    // Long enough for the dropped video to have reached its end, so neither a reward nor a
    // "closed" may follow the ad's destruction.
    rig.run(6);
    EXPECT_EQ(rig.take(), Events{});
}

} // namespace
} // namespace gs
