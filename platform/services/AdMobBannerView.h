#pragma once
// A banner view of the AdMob-style SDK substitute (see AdMobSdk). A new view is visible; it
// appears on screen once loaded, unless hidden meanwhile. Events: loaded, failed to load (with
// the SDK's message), opening, closed, leaving the application (the last three follow a tap).

#include <memory>
#include <string>

#include "platform/services/AdEvent.h"
#include "platform/services/AdMobTypes.h"
#include "platform/services/TestAdPresenter.h"

namespace gs {

class AdMobSdk;

class AdMobBannerView : public std::enable_shared_from_this<AdMobBannerView> {
public:
    ~AdMobBannerView();

    AdEvent<> onAdLoaded;
    AdEvent<std::string> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeavingApplication;

    void loadAd();
    void show();
    void hide();
    void destroy();

    bool isLoaded() const { return loaded_; }
    bool isOnScreen() const;
    const std::string& adUnitId() const { return unit_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

private:
    friend class AdMobSdk;
    AdMobBannerView(AdMobSdk& sdk, std::string unit, AdSize size, AdPosition position);
    void tapped();
    void refreshStage();

    AdMobSdk& sdk_;
    std::string unit_;
    AdSize size_;
    AdPosition position_;
    int bannerId_ = 0;
    bool loaded_ = false;
    bool loading_ = false;
    bool visible_ = true;
    bool destroyed_ = false;
    unsigned generation_ = 0;
};

} // namespace gs
