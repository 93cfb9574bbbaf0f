#pragma once
// The AdMob adapter: turns the ad controller's calls into calls of the AdMob SDK (two banners,
// interstitials, rewarded ads) and the SDK's events into the controller's bookkeeping. Closing an
// ad frees its request flag and moves the network rotation on; an earned reward is passed to the
// controller found on the object named "AdsController".
//
// Added by AdsController to its own object; never placed in a scene by hand.

#include <memory>
#include <string>

#include "platform/core/Reflection.h"

namespace gs {
class AdMobBannerView;
class AdMobInterstitialAd;
class AdMobRewardedAd;
class AdMobSdk;
} // namespace gs

class AdsController;

class GoogleAdMobController : public gs::Behaviour {
    GS_COMPONENT(GoogleAdMobController, gs::Behaviour)
public:
    enum class BannerTypes : int { banner = 0, mediumRectangleBanner = 1 };

    std::string adUnit_Banner;
    std::string adUnit_Interstitial;
    std::string adUnit_Rewarded;
    gs::Ref<AdsController> adscntrl;

    void Start() override;
    void OnDestroy() override;

    void RequestBanner();
    // Other values than the two banner types do nothing.
    void ShowBanner(int type);
    void HideBanner(int type);
    void RequestInterstitial();
    void ShowInterstitial();
    void CreateAndLoadRewardedAd();
    void ShowRewardedAds();
    void DestroyInterstitial();

    // What the SDK holds now (the console and tests read it).
    bool InterstitialLoaded();
    bool RewardedLoaded();
    bool BannerOnScreen(int type);

    // The SDK the adapter talks to: the shared one unless a test swaps in its own.
    static gs::AdMobSdk& Sdk();
    static void UseSdk(gs::AdMobSdk* sdk); // nullptr: the shared one again

private:
    void subscribeBanner(gs::AdMobBannerView& view);

    std::shared_ptr<gs::AdMobBannerView> bannerView_;
    std::shared_ptr<gs::AdMobBannerView> mediumRectangleView_;
    std::shared_ptr<gs::AdMobInterstitialAd> interstitial_;
    std::shared_ptr<gs::AdMobRewardedAd> rewardedAd_;
};

GS_ENUM_NAMES(GoogleAdMobController::BannerTypes, {"banner", 0}, {"mediumRectangleBanner", 1})
