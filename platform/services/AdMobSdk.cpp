/*
 * Creates the ad objects and gives them one shared set of settings, stage, scheduler and random
 * generator. A load waits in the scheduler and calls decideLoad() only when its delay has passed,
 * so settings changed meanwhile affect the answer. Time moves only in update(), which runs due
 * timers and then delivers posted events, including those the timers have just posted.
 */
#include "platform/services/AdMobSdk.h"

#include "platform/core/Log.h"
#include "platform/services/AdMobBannerView.h"
#include "platform/services/AdMobInterstitialAd.h"
#include "platform/services/AdMobRewardedAd.h"
#include "platform/services/TestAdStage.h"

namespace gs {
namespace {
AdMobSdk* g_shared = nullptr;
}

AdMobSdk& AdMobSdk::shared() {
    // Never destroyed: ads held by components may be released during exit.
    if (!g_shared) g_shared = new AdMobSdk(AdTestSettings::loadDefault(), &TestAdStage::shared());
    return *g_shared;
}

// Null until shared() has run, so a caller can look for the SDK without creating it.
AdMobSdk* AdMobSdk::sharedIfCreated() { return g_shared; }

// The seed comes from settings_, since the parameter has been moved from; this relies on settings_
// being declared before random_.
AdMobSdk::AdMobSdk(AdTestSettings settings, TestAdStage* stage)
    : settings_(std::move(settings)), stage_(stage ? stage : &TestAdStage::shared()), random_(settings_.seed) {
    stage_->setTimings(settings_.interstitialCloseDelay, settings_.rewardedDuration, settings_.interstitialAutoClose,
                       settings_.rewardedAutoClose);
}

void AdMobSdk::setSettings(const AdTestSettings& settings) {
    settings_ = settings;
    // Reseeding restarts the rolls, so the same seed and order of loads give the same fills.
    random_.seed(settings_.seed);
    stage_->setTimings(settings_.interstitialCloseDelay, settings_.rewardedDuration, settings_.interstitialAutoClose,
                       settings_.rewardedAutoClose);
}

void AdMobSdk::initialize(std::function<void()> onComplete) {
    Log::info("ads", "AdMob test SDK initialising");
    scheduler_.after(settings_.admob.initDelay, [this, onComplete = std::move(onComplete)] {
        initialized_ = true;
        scheduler_.post([onComplete] {
            if (onComplete) onComplete();
        });
    });
}

std::string AdMobSdk::decideLoad(const AdFormatSettings& format) {
    if (format.failLoad) return "Internal error (forced by the ad test settings)";
    std::uniform_real_distribution<double> roll(0.0, 1.0);
    // A rate of 1 skips the roll and uses no random number. At 0.25 a roll of 0.1 fills and 0.6
    // does not; at 0 no roll can fill.
    if (format.fillRate < 1.0 && roll(random_) >= format.fillRate) return "No fill.";
    return {};
}

std::shared_ptr<AdMobBannerView> AdMobSdk::createBannerView(std::string adUnitId, AdSize size, AdPosition position) {
    // The constructor is private and open only to this friend class, which rules out make_shared.
    // The view needs shared_ptr ownership for weak_from_this().
    return std::shared_ptr<AdMobBannerView>(new AdMobBannerView(*this, std::move(adUnitId), size, position));
}

std::shared_ptr<AdMobInterstitialAd> AdMobSdk::createInterstitialAd(std::string adUnitId) {
    return std::shared_ptr<AdMobInterstitialAd>(new AdMobInterstitialAd(*this, std::move(adUnitId)));
}

std::shared_ptr<AdMobRewardedAd> AdMobSdk::createRewardedAd(std::string adUnitId) {
    return std::shared_ptr<AdMobRewardedAd>(new AdMobRewardedAd(*this, std::move(adUnitId)));
}

void AdMobSdk::update(double dt) { scheduler_.update(dt); }

} // namespace gs
