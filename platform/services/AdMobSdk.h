#pragma once
// A stand-in for the AdMob SDK with its operations and events, serving clearly labelled test ads
// drawn by the game's own UI (see TestAdStage). Fill, delays and failures follow AdTestSettings.
//
//   auto& sdk = gs::AdMobSdk::shared();
//   sdk.initialize([] {});
//   auto ad = sdk.createInterstitialAd(unitId);
//   ad->onAdClosed.subscribe([] { ... });
//   ad->loadAd();
//   ...
//   if (ad->isLoaded()) ad->show();
//
// Ads are created by the SDK and must not outlive it (the shared SDK lives for the program).
// Every event is delivered from update(), on the main thread between frames.

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "platform/services/AdMobTypes.h"
#include "platform/services/AdScheduler.h"
#include "platform/services/AdTestSettings.h"
#include "platform/services/TestAdPresenter.h"

namespace gs {

class AdMobBannerView;
class AdMobInterstitialAd;
class AdMobRewardedAd;
class TestAdStage;

class AdMobSdk {
public:
    static AdMobSdk& shared(); // settings from AdTestSettings::loadDefault(), the shared stage
    static AdMobSdk* sharedIfCreated();

    explicit AdMobSdk(AdTestSettings settings = {}, TestAdStage* stage = nullptr);
    AdMobSdk(const AdMobSdk&) = delete;
    AdMobSdk& operator=(const AdMobSdk&) = delete;

    void initialize(std::function<void()> onComplete);
    bool initialized() const { return initialized_; }

    std::shared_ptr<AdMobBannerView> createBannerView(std::string adUnitId, AdSize size, AdPosition position);
    std::shared_ptr<AdMobInterstitialAd> createInterstitialAd(std::string adUnitId);
    std::shared_ptr<AdMobRewardedAd> createRewardedAd(std::string adUnitId);

    void update(double dt);

    const AdTestSettings& settings() const { return settings_; }
    void setSettings(const AdTestSettings& settings);

    // For the ad objects.
    TestAdStage& stage() { return *stage_; }
    AdScheduler& scheduler() { return scheduler_; }
    // The answer to a load of this format: empty when an ad fills, else the SDK's message.
    std::string decideLoad(const AdFormatSettings& format);

private:
    AdTestSettings settings_;
    TestAdStage* stage_;
    AdScheduler scheduler_;
    std::mt19937 random_;
    bool initialized_ = false;
};

} // namespace gs
