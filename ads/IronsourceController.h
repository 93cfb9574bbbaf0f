#pragma once
// The ironSource adapter: a bottom banner, interstitials and rewarded videos (which the SDK loads
// by itself). Its events free the ad controller's request flags, move the rotation on and pass
// earned rewards to the controller found on the object named "AdsController".
//
// Added by AdsController to its own object; never placed in a scene by hand.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace gs {
class IronSourceSdk;
}

class AdsController;

class IronsourceController : public gs::Behaviour {
    GS_COMPONENT(IronsourceController, gs::Behaviour)
public:
    std::string adUnitID;
    gs::Ref<AdsController> adscntrl;

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    void ShowBanner();
    void HideBanner();
    void LoadInterstitial();
    void ShowInterstitial();
    void ShowRewarded();

    bool InterstitialReady();
    bool RewardedAvailable();

    static gs::IronSourceSdk& Sdk();
    static void UseSdk(gs::IronSourceSdk* sdk); // nullptr: the shared one again

private:
    void subscribe();
    void unsubscribe();
    bool subscribed_ = false;
    std::vector<std::function<void()>> unsubscribers_;
};
