#pragma once
// A stand-in for the ironSource SDK with its operations and events, serving clearly labelled
// test ads drawn by the game's own UI (see TestAdStage). Fill, delays and failures follow
// AdTestSettings. Rewarded videos load by themselves after init and again after each show; the
// availability event tells when one is there.
//
// Every event is delivered from update(), on the main thread between frames. Handlers stay
// subscribed until removed; a handler that refers to an object must be removed before that
// object goes away.

#include <random>
#include <string>

#include "platform/services/AdEvent.h"
#include "platform/services/AdScheduler.h"
#include "platform/services/AdTestSettings.h"
#include "platform/services/TestAdPresenter.h"

namespace gs {

class TestAdStage;

struct IronSourceError {
    int code = 0;
    std::string description;

    static constexpr int kNotInitialised = 508;
    static constexpr int kNoFill = 509;
    static constexpr int kForced = 520;
    static constexpr int kAnotherAdShowing = 1036;
};

struct IronSourcePlacement {
    std::string placementName = "DefaultRewardedVideo";
    std::string rewardName;
    int rewardAmount = 0;
};

enum class IronSourceBannerSize { Banner, Large, Rectangle }; // 320x50, 320x90, 300x250
enum class IronSourceBannerPosition { Top, Bottom };

class IronSourceSdk {
public:
    static IronSourceSdk& shared(); // settings from AdTestSettings::loadDefault(), the shared stage
    static IronSourceSdk* sharedIfCreated();

    explicit IronSourceSdk(AdTestSettings settings = {}, TestAdStage* stage = nullptr);
    ~IronSourceSdk();
    IronSourceSdk(const IronSourceSdk&) = delete;
    IronSourceSdk& operator=(const IronSourceSdk&) = delete;

    // Rewarded video
    AdEvent<> onRewardedVideoAdOpened;
    AdEvent<> onRewardedVideoAdClosed;
    AdEvent<bool> onRewardedVideoAvailabilityChanged;
    AdEvent<> onRewardedVideoAdStarted;
    AdEvent<> onRewardedVideoAdEnded;
    AdEvent<IronSourcePlacement> onRewardedVideoAdRewarded;
    AdEvent<IronSourceError> onRewardedVideoAdShowFailed;
    AdEvent<IronSourcePlacement> onRewardedVideoAdClicked;
    // Interstitial
    AdEvent<> onInterstitialAdReady;
    AdEvent<IronSourceError> onInterstitialAdLoadFailed;
    AdEvent<> onInterstitialAdShowSucceeded;
    AdEvent<IronSourceError> onInterstitialAdShowFailed;
    AdEvent<> onInterstitialAdClicked;
    AdEvent<> onInterstitialAdOpened;
    AdEvent<> onInterstitialAdClosed;
    // Banner
    AdEvent<> onBannerAdLoaded;
    AdEvent<IronSourceError> onBannerAdLoadFailed;
    AdEvent<> onBannerAdClicked;
    AdEvent<> onBannerAdScreenPresented;
    AdEvent<> onBannerAdScreenDismissed;
    AdEvent<> onBannerAdLeftApplication;

    void init(std::string appKey);
    bool initialised() const { return initialised_; }
    const std::string& appKey() const { return appKey_; }
    // Logs what the integration check of the real SDK would report.
    void validateIntegration();
    static std::string version();

    void loadBanner(IronSourceBannerSize size, IronSourceBannerPosition position);
    void hideBanner();
    void displayBanner();
    void destroyBanner();
    bool bannerOnScreen() const;

    void loadInterstitial();
    bool isInterstitialReady() const { return interstitialReady_; }
    void showInterstitial();

    bool isRewardedVideoAvailable() const { return rewardedAvailable_; }
    void showRewardedVideo();

    void update(double dt);

    const AdTestSettings& settings() const { return settings_; }
    void setSettings(const AdTestSettings& settings);

private:
    IronSourceError decideLoad(const AdFormatSettings& format);
    void loadRewardedVideo();
    void refreshBanner();

    AdTestSettings settings_;
    TestAdStage* stage_;
    AdScheduler scheduler_;
    std::mt19937 random_;
    std::string appKey_;
    bool initialised_ = false;
    bool initStarted_ = false;

    int bannerId_ = 0;
    bool bannerLoaded_ = false;
    bool bannerHidden_ = false;
    unsigned bannerGeneration_ = 0;

    bool interstitialLoading_ = false;
    bool interstitialReady_ = false;
    bool showing_ = false;

    bool rewardedLoading_ = false;
    bool rewardedAvailable_ = false;
};

} // namespace gs
