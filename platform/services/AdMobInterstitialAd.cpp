/*
 * Takes one full-screen ad through load, show and close, with flags that refuse steps out of
 * order. The scheduler answers a load and the stage reports clicks and closing through callbacks;
 * both are passed on as posted events, which reach handlers from the SDK's update().
 */
#include "platform/services/AdMobInterstitialAd.h"

#include "platform/core/Log.h"
#include "platform/services/AdMobSdk.h"
#include "platform/services/TestAdStage.h"

namespace gs {

AdMobInterstitialAd::~AdMobInterstitialAd() { destroy(); }

void AdMobInterstitialAd::loadAd() {
    // A call during a pending load or while the ad is showing is ignored, not queued. Reloading a
    // ready ad gives it up until the new answer arrives.
    if (destroyed_ || loading_ || showing_) return;
    loading_ = true;
    loaded_ = false;
    const unsigned gen = ++generation_;
    std::weak_ptr<AdMobInterstitialAd> self = weak_from_this();
    sdk_.scheduler().after(sdk_.settings().admob.interstitial.loadDelay, [this, self, gen] {
        auto me = self.lock();
        // The lock has to be tested first, since the other conditions read members of an object
        // that may be gone. Once held, it keeps the ad alive to the end of the callback.
        if (!me || destroyed_ || gen != generation_) return;
        loading_ = false;
        const std::string error = sdk_.decideLoad(sdk_.settings().admob.interstitial);
        loaded_ = error.empty();
        sdk_.scheduler().post([self, error] {
            auto s = self.lock();
            if (!s) return;
            if (error.empty())
                s->onAdLoaded.emit();
            else
                s->onAdFailedToLoad.emit(error);
        });
    });
}

void AdMobInterstitialAd::show() {
    if (destroyed_ || !loaded_ || showing_) {
        Log::info("ads", "AdMob test interstitial not loaded; nothing shown");
        return;
    }
    std::weak_ptr<AdMobInterstitialAd> self = weak_from_this();
    // Either failure below uses up the loaded ad, so the caller must load again before another
    // show().
    auto fail = [this, self](std::string message) {
        loaded_ = false;
        sdk_.scheduler().post([self, message] {
            if (auto s = self.lock()) s->onAdFailedToShow.emit(message);
        });
    };
    if (sdk_.settings().admob.interstitial.failShow) return fail("Ad failed to show (forced by the ad test settings)");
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
        // self has already expired when destroy() runs from the destructor, so a close callback
        // arriving then or later leaves the members alone.
        if (self.expired()) return;
        showing_ = false;
        sdk_.scheduler().post([self] {
            if (auto s = self.lock()) s->onAdClosed.emit();
        });
    };
    if (!sdk_.stage().openFullScreen(ad, std::move(cb))) return fail("Another ad is on screen");
    loaded_ = false; // one load, one show
    showing_ = true;
    sdk_.scheduler().post([self] {
        if (auto s = self.lock()) s->onAdOpening.emit();
    });
}

void AdMobInterstitialAd::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    loaded_ = false;
    // An ad destroyed while on screen is taken off the screen.
    if (showing_) sdk_.stage().dismiss();
}

} // namespace gs
