/*
 * Drives the AdMob SDK on behalf of the ad controller: it creates banner views, interstitials and
 * rewarded ads, keeps them in shared pointers and reacts to their events. Start copies the unit
 * ids and initializes the SDK, so it has to run before the first request. A request builds a new
 * ad object, subscribes its handlers and then loads it; a show acts on an ad that is already
 * loaded. Close events lead back into the controller through its shared instance, while earned
 * rewards go through adscntrl.
 */
#include "ads/GoogleAdMobController.h"

#include "ads/AdsController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/PrintableText.h"
#include "platform/services/AdMobBannerView.h"
#include "platform/services/AdMobInterstitialAd.h"
#include "platform/services/AdMobRewardedAd.h"
#include "platform/services/AdMobSdk.h"

GS_REGISTER_COMPONENT(GoogleAdMobController)

namespace {

constexpr const char* kSource = "GoogleAdMobController";
// Not owned here. Sdk() looks at it on each call, so a swap affects objects created afterwards;
// those already held stay with the SDK that made them.
gs::AdMobSdk* g_sdk = nullptr;

void log(const std::string& text) { gs::Log::info(kSource, text); }

} // namespace

void GoogleAdMobController::Reflect(gs::TypeBuilder<GoogleAdMobController>& t) {
    using G = GoogleAdMobController;
    t.field("adUnit_Banner", &G::adUnit_Banner)
        .field("adUnit_Interstitial", &G::adUnit_Interstitial)
        .field("adUnit_Rewarded", &G::adUnit_Rewarded)
        .field("adscntrl", &G::adscntrl)
        .method("RequestBanner", &G::RequestBanner)
        .method("ShowBanner", &G::ShowBanner)
        .method("HideBanner", &G::HideBanner)
        .method("RequestInterstitial", &G::RequestInterstitial)
        .method("ShowInterstitial", &G::ShowInterstitial)
        .method("CreateAndLoadRewardedAd", &G::CreateAndLoadRewardedAd)
        .method("ShowRewardedAds", &G::ShowRewardedAds)
        .method("DestroyInterstitial", &G::DestroyInterstitial)
        .method("InterstitialLoaded", &G::InterstitialLoaded)
        .method("RewardedLoaded", &G::RewardedLoaded)
        .method("BannerOnScreen", &G::BannerOnScreen);
}

gs::AdMobSdk& GoogleAdMobController::Sdk() { return g_sdk ? *g_sdk : gs::AdMobSdk::shared(); }
void GoogleAdMobController::UseSdk(gs::AdMobSdk* sdk) { g_sdk = sdk; }

void GoogleAdMobController::Start() {
    // The object is looked up by name for adscntrl, the reward path, while the unit ids come from
    // the shared instance; if either is missing, the SDK is not initialized.
    gs::GameObject* owner = gs::GameObject::Find("AdsController");
    adscntrl = owner ? owner->GetComponent<AdsController>() : nullptr;
    AdsController* controller = AdsController::instance.get();
    if (!adscntrl || !controller) {
        gs::Log::warning(kSource, "no object named \"AdsController\" with its controller: AdMob stays off");
        return;
    }
    adUnit_Banner = controller->admobUnit_Banner;
    adUnit_Interstitial = controller->admobUnit_Interstitial;
    adUnit_Rewarded = controller->admobUnit_Rewarded;
    Sdk().initialize([] {});
}

void GoogleAdMobController::OnDestroy() {
    // The views and ads go with the adapter; their events die with them.
    bannerView_.reset();
    mediumRectangleView_.reset();
    interstitial_.reset();
    rewardedAd_.reset();
}

// ---- banners

void GoogleAdMobController::subscribeBanner(gs::AdMobBannerView& view) {
    view.onAdLoaded.subscribe([] { log("HandleAdLoaded event received"); });
    view.onAdFailedToLoad.subscribe([](const std::string& message) {
        log("HandleFailedToReceiveAd event received with message: " + gs::printableForLog(message));
    });
    view.onAdOpening.subscribe([] { log("HandleAdOpened event received"); });
    view.onAdClosed.subscribe([] { log("HandleAdClosed event received"); });
    view.onAdLeavingApplication.subscribe([] { log("HandleAdLeavingApplication event received"); });
}

void GoogleAdMobController::RequestBanner() {
    // Both views use the same unit id and differ in size and corner. A repeated call replaces
    // them, and the new ones are hidden again until ShowBanner.
    bannerView_ = Sdk().createBannerView(adUnit_Banner, gs::AdSize::Banner(), gs::AdPosition::TopRight);
    mediumRectangleView_ = Sdk().createBannerView(adUnit_Banner, gs::AdSize::MediumRectangle(), gs::AdPosition::TopLeft);
    subscribeBanner(*bannerView_);
    bannerView_->loadAd();
    mediumRectangleView_->loadAd();
    bannerView_->hide();
    mediumRectangleView_->hide();
}

void GoogleAdMobController::ShowBanner(int type) {
    if (type == int(BannerTypes::banner) && bannerView_)
        bannerView_->show();
    else if (type == int(BannerTypes::mediumRectangleBanner) && mediumRectangleView_)
        mediumRectangleView_->show();
}

void GoogleAdMobController::HideBanner(int type) {
    if (type == int(BannerTypes::banner) && bannerView_)
        bannerView_->hide();
    else if (type == int(BannerTypes::mediumRectangleBanner) && mediumRectangleView_)
        mediumRectangleView_->hide();
}

bool GoogleAdMobController::BannerOnScreen(int type) {
    if (type == int(BannerTypes::banner)) return bannerView_ && bannerView_->isOnScreen();
    if (type == int(BannerTypes::mediumRectangleBanner)) return mediumRectangleView_ && mediumRectangleView_->isOnScreen();
    return false;
}

// ---- interstitial

void GoogleAdMobController::RequestInterstitial() {
    if (interstitial_) interstitial_->destroy(); // a new request replaces the ad before it
    interstitial_ = Sdk().createInterstitialAd(adUnit_Interstitial);
    interstitial_->onAdLoaded.subscribe([] { log("HandleAdLoaded event received"); });
    interstitial_->onAdFailedToLoad.subscribe([](const std::string& message) {
        log("HandleFailedToReceiveAd event received with message: " + gs::printableForLog(message));
    });
    interstitial_->onAdOpening.subscribe([] { log("HandleAdOpened event received"); });
    // The order matters. The flag is cleared so that the next request gets through, then the close
    // is counted. DestroyInterstitial comes last because it releases the ad whose event is
    // running; it would also drop a new ad if the cycle ever requested one, as the rewarded cycle
    // does.
    interstitial_->onAdClosed.subscribe([this] {
        log("HandleAdClosed event received");
        if (AdsController* c = AdsController::instance.get()) {
            c->isInterstitialAdRequested = false;
            c->CheckInterstitialAdNetworkCycle();
        }
        DestroyInterstitial();
    });
    interstitial_->onAdLeavingApplication.subscribe([] { log("HandleAdLeavingApplication event received"); });
    interstitial_->loadAd();
}

void GoogleAdMobController::ShowInterstitial() {
    // An ad not loaded yet is passed over without a log line; since nothing was shown, no close
    // event follows and the rotation's count stays as it is.
    if (interstitial_ && interstitial_->isLoaded()) interstitial_->show();
}

void GoogleAdMobController::DestroyInterstitial() {
    if (!interstitial_) return;
    interstitial_->destroy();
    interstitial_.reset();
}

bool GoogleAdMobController::InterstitialLoaded() { return interstitial_ && interstitial_->isLoaded(); }

// ---- rewarded

void GoogleAdMobController::CreateAndLoadRewardedAd() {
    // Also runs from inside the close handler below: closing leads through
    // CheckRewardedAdNetworkCycle and RequestAdmobRewardedAd back to here when the next position
    // holds code 1 or 2, and the closed ad is replaced.
    if (rewardedAd_) rewardedAd_->destroy();
    rewardedAd_ = Sdk().createRewardedAd(adUnit_Rewarded);
    rewardedAd_->onAdLoaded.subscribe([] { log("HandleRewardedAdLoaded event received"); });
    rewardedAd_->onAdFailedToLoad.subscribe([](const std::string& message) {
        log("HandleRewardedAdFailedToLoad event received with message: " + gs::printableForLog(message));
    });
    rewardedAd_->onAdOpening.subscribe([] { log("HandleRewardedAdOpening event received"); });
    rewardedAd_->onAdFailedToShow.subscribe([](const std::string& message) {
        log("HandleRewardedAdFailedToShow event received with message: " + gs::printableForLog(message));
    });
    // Earning and closing are separate events: the reward is paid here and the rotation moves at
    // the close, so a video closed early still counts as shown.
    rewardedAd_->onUserEarnedReward.subscribe([this](const gs::AdMobReward&) {
        if (AdsController* c = adscntrl.get()) c->GiveRewardToUser();
    });
    // isRewardedAdRequested has to be cleared before the cycle call, which may request the next
    // video at once. The old ad may be replaced during that call, so the handler does nothing with
    // it afterwards.
    rewardedAd_->onAdClosed.subscribe([] {
        log("HandleRewardedAdClosed event received");
        if (AdsController* c = AdsController::instance.get()) {
            c->isRewardedAdRequested = false;
            c->CheckRewardedAdNetworkCycle();
        }
    });
    rewardedAd_->loadAd();
}

void GoogleAdMobController::ShowRewardedAds() {
    if (rewardedAd_ && rewardedAd_->isLoaded()) rewardedAd_->show();
}

bool GoogleAdMobController::RewardedLoaded() { return rewardedAd_ && rewardedAd_->isLoaded(); }
