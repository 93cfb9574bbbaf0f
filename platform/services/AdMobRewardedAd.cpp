/*
 * Loads and shows a rewarded ad, passing the stage's reward and close callbacks on as two separate
 * events. Earning the reward leaves showing_ set; only the close callback clears it and makes
 * another load possible. onAdClosed carries no word of a reward, so game code has to grant it from
 * onUserEarnedReward.
 */
#include "platform/services/AdMobRewardedAd.h"

#include "platform/core/Log.h"
#include "platform/services/AdMobSdk.h"
#include "platform/services/TestAdStage.h"

namespace gs {

AdMobRewardedAd::~AdMobRewardedAd() { destroy(); }

void AdMobRewardedAd::loadAd() {
    if (destroyed_ || loading_ || showing_) return;
    loading_ = true;
    loaded_ = false;
    const unsigned gen = ++generation_;
    std::weak_ptr<AdMobRewardedAd> self = weak_from_this();
    sdk_.scheduler().after(sdk_.settings().admob.rewarded.loadDelay, [this, self, gen] {
        auto me = self.lock();
        if (!me || destroyed_ || gen != generation_) return;
        loading_ = false;
        const std::string error = sdk_.decideLoad(sdk_.settings().admob.rewarded);
        // An empty message means the ad filled. The flag is set before the event is posted, so an
        // onAdLoaded handler can call show() directly.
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

void AdMobRewardedAd::show() {
    if (destroyed_ || !loaded_ || showing_) {
        Log::info("ads", "AdMob test rewarded ad not loaded; nothing shown");
        return;
    }
    std::weak_ptr<AdMobRewardedAd> self = weak_from_this();
    auto fail = [this, self](std::string message) {
        loaded_ = false;
        sdk_.scheduler().post([self, message] {
            if (auto s = self.lock()) s->onAdFailedToShow.emit(message);
        });
    };
    if (sdk_.settings().admob.rewarded.failShow) return fail("Ad failed to show (forced by the ad test settings)");
    const AdFormatSettings& f = sdk_.settings().admob.rewarded;
    // Copied when the show starts, so a setSettings() call while the video runs does not change
    // what this ad pays.
    const AdMobReward reward{f.rewardName, double(f.rewardAmount)};
    TestAdFullScreen ad;
    ad.network = "AdMob";
    ad.kind = TestAdKind::Rewarded;
    ad.label = "Test ad: AdMob rewarded video";
    TestAdStage::Callbacks cb;
    cb.onRewardEarned = [this, self, reward] {
        if (self.expired()) return;
        sdk_.scheduler().post([self, reward] {
            if (auto s = self.lock()) s->onUserEarnedReward.emit(reward);
        });
    };
    cb.onClosed = [this, self] {
        if (self.expired()) return;
        showing_ = false;
        sdk_.scheduler().post([self] {
            if (auto s = self.lock()) s->onAdClosed.emit();
        });
    };
    // A refusal by the stage comes before showing_ is set, so the ad can be loaded again straight
    // after it.
    if (!sdk_.stage().openFullScreen(ad, std::move(cb))) return fail("Another ad is on screen");
    loaded_ = false;
    showing_ = true;
    sdk_.scheduler().post([self] {
        if (auto s = self.lock()) s->onAdOpening.emit();
    });
}

void AdMobRewardedAd::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    loaded_ = false;
    // dismiss() takes no argument to say which ad is meant, so it is called only while this one is
    // showing.
    if (showing_) sdk_.stage().dismiss();
}

} // namespace gs
