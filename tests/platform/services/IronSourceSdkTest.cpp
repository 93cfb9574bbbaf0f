/*
 * Drives the ironSource substitute frame by frame and checks its events against the rig's log. The
 * events belong to the SDK object itself, not to separate ads, so one listen covers rewarded
 * video, interstitial and banner together. Rewarded video loads by itself once init is called, so
 * its availability event can land in the middle of another test; such tests switch it off, remove
 * it or search past it.
 */
#include <gtest/gtest.h>

#include "AdRig.h"
#include "platform/services/IronSourceSdk.h"

namespace gs {
namespace {

using Rig = test::AdRig<IronSourceSdk>;
using Events = std::vector<std::string>;

// The prefixes rv, is and bn tell the three kinds apart in the shared log. note appends the
// arguments, so a bool gives rvAvailable:true and an error gives its code and description, as in
// 508 init not called.
void listen(Rig& rig) {
    IronSourceSdk& s = *rig.sdk;
    s.onRewardedVideoAdOpened.subscribe(rig.note("rvOpened"));
    s.onRewardedVideoAdClosed.subscribe(rig.note("rvClosed"));
    s.onRewardedVideoAvailabilityChanged.subscribe(rig.note("rvAvailable"));
    s.onRewardedVideoAdStarted.subscribe(rig.note("rvStarted"));
    s.onRewardedVideoAdEnded.subscribe(rig.note("rvEnded"));
    s.onRewardedVideoAdRewarded.subscribe(rig.note("rvRewarded"));
    s.onRewardedVideoAdShowFailed.subscribe(rig.note("rvShowFailed"));
    s.onInterstitialAdReady.subscribe(rig.note("isReady"));
    s.onInterstitialAdLoadFailed.subscribe(rig.note("isLoadFailed"));
    s.onInterstitialAdShowSucceeded.subscribe(rig.note("isShowSucceeded"));
    s.onInterstitialAdShowFailed.subscribe(rig.note("isShowFailed"));
    s.onInterstitialAdOpened.subscribe(rig.note("isOpened"));
    s.onInterstitialAdClosed.subscribe(rig.note("isClosed"));
    s.onInterstitialAdClicked.subscribe(rig.note("isClicked"));
    s.onBannerAdLoaded.subscribe(rig.note("bnLoaded"));
    s.onBannerAdLoadFailed.subscribe(rig.note("bnLoadFailed"));
}

TEST(IronSourceSdk, NothingLoadsBeforeInit) {
    Rig rig;
    listen(rig);
    // All three calls come before init. Each is answered by its own failure event on the next
    // frame, in the order of the calls.
    rig.sdk->loadInterstitial();
    rig.sdk->loadBanner(IronSourceBannerSize::Banner, IronSourceBannerPosition::Bottom);
    rig.sdk->showRewardedVideo();
    rig.frame();
    EXPECT_EQ(rig.take(), (Events{"isLoadFailed:508 init not called", "bnLoadFailed:508 init not called",
                                  "rvShowFailed:508 init not called"}));
}

TEST(IronSourceSdk, RewardedVideoLoadsByItselfAndAgainAfterEachShow) {
    Rig rig;
    listen(rig);
    rig.sdk->init("app-key");
    EXPECT_FALSE(rig.sdk->isRewardedVideoAvailable());
    // 72 frames cover both the initialisation and the first load.
    rig.run(1.2);
    EXPECT_TRUE(rig.sdk->isRewardedVideoAvailable());
    EXPECT_EQ(rig.take(), Events{"rvAvailable:true"});

    // Showing uses up the loaded video, so rvAvailable:false arrives in the same frame as
    // rvOpened.
    rig.sdk->showRewardedVideo();
    rig.frame();
    EXPECT_EQ(rig.take(), (Events{"rvOpened", "rvAvailable:false", "rvStarted"}));
    EXPECT_EQ(rig.stage.fullScreen()->label, "Test ad: ironSource rewarded video");
    // With the frame above this makes 301 frames, just past 5 s. No rvAvailable:true appears among
    // these events, so the next video becomes available only after this one has closed.
    rig.run(5);
    EXPECT_EQ(rig.take(), (Events{"rvEnded", "rvRewarded:coins 1", "rvClosed"}));
    rig.run(1.1);
    EXPECT_EQ(rig.take(), Events{"rvAvailable:true"});
}

TEST(IronSourceSdk, RewardedVideoWithoutFillIsNeverAvailable) {
    AdTestSettings s;
    s.ironsource.rewarded.fillRate = 0;
    Rig rig(s);
    listen(rig);
    rig.sdk->init("k");
    rig.run(10);
    EXPECT_FALSE(rig.sdk->isRewardedVideoAvailable());
    rig.sdk->showRewardedVideo();
    rig.frame();
    // Availability never changed from its starting false, so the 10 s add no event and the refused
    // show is the only entry.
    EXPECT_EQ(rig.take(), Events{"rvShowFailed:509 No ads to show"});
}

TEST(IronSourceSdk, InterstitialReadyShowAndClose) {
    Rig rig;
    rig.sdk->init("k");
    rig.run(0.2);
    listen(rig);
    rig.take();
    rig.sdk->showInterstitial();
    rig.frame();
    EXPECT_EQ(rig.take(), Events{"isShowFailed:509 No ads to show"});

    rig.sdk->loadInterstitial();
    // By the end of this run 12 + 1 + 66 = 79 frames, about 1.32 s, have passed since init, so the
    // rewarded video's own event can fall into the log.
    rig.run(1.1);
    EXPECT_TRUE(rig.sdk->isInterstitialReady());
    rig.sdk->showInterstitial();
    // Readiness is used up inside the call, before any frame has run.
    EXPECT_FALSE(rig.sdk->isInterstitialReady());
    rig.run(2.1);
    rig.stage.pressAd();
    EXPECT_TRUE(rig.stage.pressClose());
    rig.frame();
    auto events = rig.take();
    // The rewarded video may become available meanwhile; only the interstitial's order matters.
    std::erase(events, "rvAvailable:true");
    EXPECT_EQ(events, (Events{"isReady", "isOpened", "isShowSucceeded", "isClicked", "isClosed"}));
}

TEST(IronSourceSdk, InterstitialFailuresFromTheSettings) {
    AdTestSettings s;
    s.ironsource.interstitial.failShow = true;
    // Keeps rewarded video unavailable, so the exact comparisons below see interstitial events
    // only.
    s.ironsource.rewarded.fillRate = 0;
    Rig rig(s);
    rig.sdk->init("k");
    rig.run(0.2);
    listen(rig);
    rig.sdk->loadInterstitial();
    rig.run(1.1);
    rig.sdk->showInterstitial();
    rig.frame();
    EXPECT_EQ(rig.take(), (Events{"isReady", "isShowFailed:520 Show failed (forced by the ad test settings)"}));
    EXPECT_FALSE(rig.stage.fullScreen());

    // Assigning {} also clears failShow, so the load failure is tested alone. The running SDK gets
    // the change through setSettings, with no new init.
    s.ironsource.interstitial = {};
    s.ironsource.interstitial.fillRate = 0;
    rig.sdk->setSettings(s);
    rig.sdk->loadInterstitial();
    rig.run(1.1);
    EXPECT_EQ(rig.take(), Events{"isLoadFailed:509 No ads to show"});
}

TEST(IronSourceSdk, BannerAtTheBottomHidesAndShows) {
    Rig rig;
    rig.sdk->init("k");
    rig.run(0.2);
    listen(rig);
    rig.sdk->loadBanner(IronSourceBannerSize::Banner, IronSourceBannerPosition::Bottom);
    rig.run(1.1);
    auto events = rig.take();
    // Searches instead of comparing the whole log, because rvAvailable:true may arrive in the same
    // 1.1 s.
    EXPECT_NE(std::find(events.begin(), events.end(), "bnLoaded"), events.end());
    auto shown = rig.stage.visibleBanners();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].position, AdPosition::Bottom);
    EXPECT_EQ(shown[0].width, 320);
    // Hiding and displaying take effect at once, with no frame between.
    rig.sdk->hideBanner();
    EXPECT_FALSE(rig.sdk->bannerOnScreen());
    rig.sdk->displayBanner();
    EXPECT_TRUE(rig.sdk->bannerOnScreen());
    // Loading again replaces the banner rather than stacking a second one.
    rig.sdk->loadBanner(IronSourceBannerSize::Banner, IronSourceBannerPosition::Bottom);
    rig.run(1.1);
    EXPECT_EQ(rig.stage.visibleBanners().size(), 1u);
}

} // namespace
} // namespace gs
