#pragma once
// An interstitial of the AdMob-style SDK substitute (see AdMobSdk): a full-screen test ad whose
// close button appears after the settings' delay. One load gives one show. Events: loaded,
// failed to load, opening, failed to show, closed, leaving the application (after a tap).

#include <memory>
#include <string>

#include "platform/services/AdEvent.h"
#include "platform/services/AdMobFullScreenAd.h"

namespace gs {

class AdMobSdk;

class AdMobInterstitialAd : public std::enable_shared_from_this<AdMobInterstitialAd> {
public:
    ~AdMobInterstitialAd();

    AdEvent<> onAdLoaded;
    AdEvent<std::string> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<std::string> onAdFailedToShow;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeavingApplication;

    void loadAd();
    bool isLoaded() const { return loaded_; }
    // Shows a loaded ad; does nothing when none is loaded.
    void show();
    void destroy();

    const std::string& adUnitId() const { return unit_; }

private:
    friend class AdMobSdk;
    template <class Ad>
    friend void admob::loadAd(Ad&, admob::FormatOf);
    template <class Ad>
    friend void admob::failShow(Ad&, std::string);
    template <class Ad>
    friend bool admob::mayShow(Ad&, admob::FormatOf, const char*);
    AdMobInterstitialAd(AdMobSdk& sdk, std::string unit) : sdk_(sdk), unit_(std::move(unit)) {}

    AdMobSdk& sdk_;
    std::string unit_;
    bool loaded_ = false;
    bool loading_ = false;
    bool showing_ = false;
    bool destroyed_ = false;
    unsigned generation_ = 0;
};

} // namespace gs
