#pragma once
// A rewarded ad of the AdMob-style SDK substitute (see AdMobSdk): a full-screen test video with
// a countdown; when it runs out the player earns the reward and the ad closes. Closing earlier
// gives no reward. One load gives one show. Events: loaded, failed to load, opening, failed to
// show, user earned reward, closed.

#include <memory>
#include <string>

#include "platform/services/AdEvent.h"
#include "platform/services/AdMobFullScreenAd.h"
#include "platform/services/AdMobTypes.h"

namespace gs {

class AdMobSdk;

class AdMobRewardedAd : public std::enable_shared_from_this<AdMobRewardedAd> {
public:
    ~AdMobRewardedAd();

    AdEvent<> onAdLoaded;
    AdEvent<std::string> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<std::string> onAdFailedToShow;
    AdEvent<AdMobReward> onUserEarnedReward;
    AdEvent<> onAdClosed;

    void loadAd();
    bool isLoaded() const { return loaded_; }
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
    AdMobRewardedAd(AdMobSdk& sdk, std::string unit) : sdk_(sdk), unit_(std::move(unit)) {}

    AdMobSdk& sdk_;
    std::string unit_;
    bool loaded_ = false;
    bool loading_ = false;
    bool showing_ = false;
    bool destroyed_ = false;
    unsigned generation_ = 0;
};

} // namespace gs
