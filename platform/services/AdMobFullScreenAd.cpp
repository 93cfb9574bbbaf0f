/*
 * Carries out the load and the show checks for both full-screen ad types, as templates that work
 * on the ad's own private flags. A load clears loaded_, waits on the SDK's scheduler and then
 * stores the outcome; a show asks mayShow first and ends in failShow when it cannot go on. Events
 * are posted with a weak pointer, so an ad released in the meantime is not called.
 */
#include "platform/services/AdMobFullScreenAd.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/services/AdMobInterstitialAd.h"
#include "platform/services/AdMobRewardedAd.h"
#include "platform/services/AdMobSdk.h"

namespace gs::admob {

template <class Ad>
void loadAd(Ad& ad, FormatOf format) {
    if (ad.destroyed_ || ad.loading_ || ad.showing_) return;
    ad.loading_ = true;
    ad.loaded_ = false;
    const unsigned gen = ++ad.generation_;
    std::weak_ptr<Ad> self = ad.weak_from_this();
    AdMobSdk& sdk = ad.sdk_;
    // The delay is fixed here, but the fill is decided when the timer fires, so settings changed
    // in between affect the outcome and not the wait.
    sdk.scheduler().after((sdk.settings().admob.*format).loadDelay, [&ad, &sdk, format, self, gen] {
        auto me = self.lock();
        if (!me || ad.destroyed_ || gen != ad.generation_) return;
        ad.loading_ = false;
        const std::string error = sdk.decideLoad(sdk.settings().admob.*format);
        ad.loaded_ = error.empty();
        sdk.scheduler().post([self, error] {
            auto s = self.lock();
            if (!s) return;
            if (error.empty())
                s->onAdLoaded.emit();
            else
                s->onAdFailedToLoad.emit(error);
        });
    });
}

template <class Ad>
void failShow(Ad& ad, std::string message) {
    // A failed show uses up the ad, so the next try needs another loadAd.
    ad.loaded_ = false;
    std::weak_ptr<Ad> self = ad.weak_from_this();
    ad.sdk_.scheduler().post([self, message = std::move(message)] {
        if (auto s = self.lock()) s->onAdFailedToShow.emit(message);
    });
}

template <class Ad>
bool mayShow(Ad& ad, FormatOf format, const char* what) {
    if (ad.destroyed_ || !ad.loaded_ || ad.showing_) {
        Log::info("ads", std::string("AdMob test ") + what + " not loaded; nothing shown");
        return false;
    }
    if ((ad.sdk_.settings().admob.*format).failShow) {
        failShow(ad, "Ad failed to show (forced by the ad test settings)");
        return false;
    }
    return true;
}

// The template bodies are in this source file, so each ad type must be instantiated here or its
// calls will not link.
template void loadAd(AdMobInterstitialAd&, FormatOf);
template void loadAd(AdMobRewardedAd&, FormatOf);
template void failShow(AdMobInterstitialAd&, std::string);
template void failShow(AdMobRewardedAd&, std::string);
template bool mayShow(AdMobInterstitialAd&, FormatOf, const char*);
template bool mayShow(AdMobRewardedAd&, FormatOf, const char*);

} // namespace gs::admob
