/*
 * Connects the ad controller to the ironSource SDK, which keeps its own ads, so this adapter holds
 * none and passes loads, shows and readiness questions straight on. OnEnable subscribes the event
 * handlers and OnDestroy removes them; Start fetches the application key from the controller and
 * initializes the SDK. The two close events feed the controller's rotation and the reward event
 * asks it to pay; the remaining events are logged.
 */
#include "ads/IronsourceController.h"

#include "ads/AdsController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/PrintableText.h"
#include "platform/services/IronSourceSdk.h"

GS_REGISTER_COMPONENT(IronsourceController)

namespace {

constexpr const char* kSource = "IronsourceController";
// Not owned here. subscribe ties the handlers to the SDK chosen at that moment, so a replacement
// has to be set before OnEnable and must outlive this adapter's unsubscribe.
gs::IronSourceSdk* g_sdk = nullptr;

void log(const std::string& text) { gs::Log::info(kSource, text); }

std::string describe(const gs::IronSourceError& e) {
    return "code :" + std::to_string(e.code) + ", description : " + gs::printableForLog(e.description);
}

} // namespace

void IronsourceController::Reflect(gs::TypeBuilder<IronsourceController>& t) {
    using I = IronsourceController;
    t.field("adUnitID", &I::adUnitID)
        .field("adscntrl", &I::adscntrl)
        .method("ShowBanner", &I::ShowBanner)
        .method("HideBanner", &I::HideBanner)
        .method("LoadInterstitial", &I::LoadInterstitial)
        .method("ShowInterstitial", &I::ShowInterstitial)
        .method("ShowRewarded", &I::ShowRewarded)
        .method("InterstitialReady", &I::InterstitialReady)
        .method("RewardedAvailable", &I::RewardedAvailable);
}

gs::IronSourceSdk& IronsourceController::Sdk() { return g_sdk ? *g_sdk : gs::IronSourceSdk::shared(); }
void IronsourceController::UseSdk(gs::IronSourceSdk* sdk) { g_sdk = sdk; }

void IronsourceController::Start() {
    gs::GameObject* owner = gs::GameObject::Find("AdsController");
    adscntrl = owner ? owner->GetComponent<AdsController>() : nullptr;
    if (!adscntrl) {
        gs::Log::warning(kSource, "no object named \"AdsController\" with its controller: ironSource stays off");
        return;
    }
    // The controller's ironsource_adUnitID is what init receives as the application key. It is
    // copied once, so later changes to the controller's field do not reach the SDK.
    adUnitID = adscntrl->ironsource_adUnitID;
    log("checking the ironSource integration");
    Sdk().validateIntegration();
    log("ironSource SDK version " + gs::IronSourceSdk::version());
    log("starting ironSource with the application key, all ad units");
    Sdk().init(adUnitID);
}

void IronsourceController::OnEnable() { subscribe(); }

void IronsourceController::OnDestroy() { unsubscribe(); }

// The SDK outlives every component, so its handlers are removed when this adapter goes; they are
// added once, however often the adapter is enabled, so no event is ever counted twice.
void IronsourceController::subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    gs::IronSourceSdk& sdk = Sdk();
    // Subscribes a handler and stores the step that undoes it. The stored lambda keeps a reference
    // to the SDK's own event and a copy of the id, so it stays usable after subscribe returns, for
    // as long as the SDK lives.
    auto add = [this](auto& event, auto handler) {
        const int id = event.subscribe(std::move(handler));
        unsubscribers_.push_back([&event, id] { event.unsubscribe(id); });
    };
    // Rewarded video
    add(sdk.onRewardedVideoAdOpened, [] { log("I got RewardedVideoAdOpenedEvent"); });
    // The flag is cleared before the cycle, which may go on to request an AdMob video if the next
    // position calls for one; RequestAdmobRewardedAd would turn that down with the flag still set.
    add(sdk.onRewardedVideoAdClosed, [] {
        log("I got RewardedVideoAdClosedEvent");
        if (AdsController* c = AdsController::instance.get()) {
            c->isRewardedAdRequested = false;
            c->CheckRewardedAdNetworkCycle();
        }
    });
    add(sdk.onRewardedVideoAvailabilityChanged, [](const bool& available) {
        log(std::string("I got RewardedVideoAvailabilityChangedEvent, value = ") + (available ? "True" : "False"));
    });
    add(sdk.onRewardedVideoAdStarted, [] { log("I got RewardedVideoAdStartedEvent"); });
    add(sdk.onRewardedVideoAdEnded, [] { log("I got RewardedVideoAdEndedEvent"); });
    // The SDK's amount and name go to the log alone; GiveRewardToUser takes no arguments, so the
    // payer decides what is paid. adscntrl is set in Start.
    add(sdk.onRewardedVideoAdRewarded, [this](const gs::IronSourcePlacement& p) {
        log("I got RewardedVideoAdRewardedEvent, amount = " + std::to_string(p.rewardAmount) +
            " name = " + gs::printableForLog(p.rewardName));
        if (AdsController* c = adscntrl.get()) c->GiveRewardToUser();
    });
    add(sdk.onRewardedVideoAdShowFailed,
        [](const gs::IronSourceError& e) { log("I got RewardedVideoAdShowFailedEvent, " + describe(e)); });
    add(sdk.onRewardedVideoAdClicked, [](const gs::IronSourcePlacement& p) {
        log("I got RewardedVideoAdClickedEvent, name = " + gs::printableForLog(p.rewardName));
    });
    // Interstitial
    add(sdk.onInterstitialAdReady, [] { log("I got InterstitialAdReadyEvent"); });
    add(sdk.onInterstitialAdLoadFailed,
        [](const gs::IronSourceError& e) { log("I got InterstitialAdLoadFailedEvent, " + describe(e)); });
    add(sdk.onInterstitialAdShowSucceeded, [] { log("I got InterstitialAdShowSucceededEvent"); });
    add(sdk.onInterstitialAdShowFailed,
        [](const gs::IronSourceError& e) { log("I got InterstitialAdShowFailedEvent, " + describe(e)); });
    add(sdk.onInterstitialAdClicked, [] { log("I got InterstitialAdClickedEvent"); });
    add(sdk.onInterstitialAdOpened, [] { log("I got InterstitialAdOpenedEvent"); });
    // The SDK keeps the interstitial, so there is nothing to release here, unlike in the AdMob
    // adapter. A failed load or show is logged without being counted: the rotation goes by closes.
    add(sdk.onInterstitialAdClosed, [] {
        log("I got InterstitialAdClosedEvent");
        if (AdsController* c = AdsController::instance.get()) {
            c->isInterstitialAdRequested = false;
            c->CheckInterstitialAdNetworkCycle();
        }
    });
    // Banner
    add(sdk.onBannerAdLoaded, [] { log("I got BannerAdLoadedEvent"); });
    add(sdk.onBannerAdLoadFailed, [](const gs::IronSourceError& e) { log("I got BannerAdLoadFailedEvent, " + describe(e)); });
    add(sdk.onBannerAdClicked, [] { log("I got BannerAdClickedEvent"); });
    add(sdk.onBannerAdScreenPresented, [] { log("I got BannerAdScreenPresentedEvent"); });
    add(sdk.onBannerAdScreenDismissed, [] { log("I got BannerAdScreenDismissedEvent"); });
    add(sdk.onBannerAdLeftApplication, [] { log("I got BannerAdLeftApplicationEvent"); });
}

void IronsourceController::unsubscribe() {
    for (auto& undo : unsubscribers_) undo();
    // Emptied so that a second call does not undo anything twice; subscribed_ drops so that a
    // later subscribe starts afresh.
    unsubscribers_.clear();
    subscribed_ = false;
}

void IronsourceController::ShowBanner() {
    // Each show loads a banner anew; unlike in the AdMob adapter, no view is prepared in advance.
    Sdk().loadBanner(gs::IronSourceBannerSize::Banner, gs::IronSourceBannerPosition::Bottom);
}

void IronsourceController::HideBanner() { Sdk().hideBanner(); }

void IronsourceController::LoadInterstitial() { Sdk().loadInterstitial(); }

void IronsourceController::ShowInterstitial() {
    // With nothing ready no ad opens, so no close event follows and the rotation's count does not
    // change.
    if (Sdk().isInterstitialReady())
        Sdk().showInterstitial();
    else
        log("no ironSource interstitial ready: nothing shown");
}

void IronsourceController::ShowRewarded() {
    if (Sdk().isRewardedVideoAvailable())
        Sdk().showRewardedVideo();
    else
        log("no ironSource rewarded video available: nothing shown, no reward");
}

bool IronsourceController::InterstitialReady() { return Sdk().isInterstitialReady(); }
bool IronsourceController::RewardedAvailable() { return Sdk().isRewardedVideoAvailable(); }
