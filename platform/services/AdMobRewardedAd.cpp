/*
 * Shows a loaded rewarded ad on the test stage and passes on the reward and the close as events.
 * The scheduler delivers events in the order they were posted, so a reward reported before the
 * close also reaches the game before it.
 */
#include "platform/services/AdMobRewardedAd.h"

#include "platform/services/AdMobFullScreenAd.h"
#include "platform/services/AdMobSdk.h"
#include "platform/services/TestAdStage.h"

namespace gs {

AdMobRewardedAd::~AdMobRewardedAd() { destroy(); }

void AdMobRewardedAd::loadAd() { admob::loadAd(*this, &AdNetworkSettings::rewarded); }

void AdMobRewardedAd::show() {
    if (!admob::mayShow(*this, &AdNetworkSettings::rewarded, "rewarded ad")) return;
    std::weak_ptr<AdMobRewardedAd> self = weak_from_this();
    const AdFormatSettings& f = sdk_.settings().admob.rewarded;
    // Copied at show time: a settings change while the video runs does not alter the reward. An
    // amount of 1 is delivered as 1.0.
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
    // A refusal by the stage also spends the loaded ad, and showing_ stays false.
    if (!sdk_.stage().openFullScreen(ad, std::move(cb))) return admob::failShow(*this, "Another ad is on screen");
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
    // Dismissing only while showing_ is set keeps this ad from closing another one's screen.
    if (showing_) sdk_.stage().dismiss();
}

} // namespace gs
