/*
 * Shows a loaded interstitial on the test stage and turns the stage's callbacks into the ad's
 * events. show() passes the shared checks, hands the callbacks to the stage and marks the ad as
 * showing; the close callback clears that mark. Events are posted to the scheduler, so subscribers
 * hear them in a later pump and not inside show().
 */
#include "platform/services/AdMobInterstitialAd.h"

#include "platform/services/AdMobFullScreenAd.h"
#include "platform/services/AdMobSdk.h"
#include "platform/services/TestAdStage.h"

namespace gs {

AdMobInterstitialAd::~AdMobInterstitialAd() { destroy(); }

void AdMobInterstitialAd::loadAd() { admob::loadAd(*this, &AdNetworkSettings::interstitial); }

void AdMobInterstitialAd::show() {
    if (!admob::mayShow(*this, &AdNetworkSettings::interstitial, "interstitial")) return;
    std::weak_ptr<AdMobInterstitialAd> self = weak_from_this();
    TestAdFullScreen ad;
    ad.network = "AdMob";
    ad.kind = TestAdKind::Interstitial;
    ad.label = "Test ad: AdMob interstitial";
    TestAdStage::Callbacks cb;
    cb.onClicked = [this, self] {
        sdk_.scheduler().post([self] {
            if (auto s = self.lock()) s->onAdLeavingApplication.emit();
        });
    };
    cb.onClosed = [this, self] {
        // Once destruction has begun self is expired, so a close reported then must not touch the
        // members.
        if (self.expired()) return;
        showing_ = false;
        sdk_.scheduler().post([self] {
            if (auto s = self.lock()) s->onAdClosed.emit();
        });
    };
    if (!sdk_.stage().openFullScreen(ad, std::move(cb))) return admob::failShow(*this, "Another ad is on screen");
    loaded_ = false; // one load, one show
    showing_ = true;
    sdk_.scheduler().post([self] {
        if (auto s = self.lock()) s->onAdOpening.emit();
    });
}

void AdMobInterstitialAd::destroy() {
    if (destroyed_) return;
    // Set before the dismissal, so a load or show attempted from here on is refused.
    destroyed_ = true;
    loaded_ = false;
    // An ad destroyed while on screen is taken off the screen.
    if (showing_) sdk_.stage().dismiss();
}

} // namespace gs
