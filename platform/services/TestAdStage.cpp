/*
 * Holds the state of the test banners and of one full-screen ad, and reports changes to a
 * presenter if there is one. SDK code registers banners or opens an ad together with its
 * callbacks; after that, update moves the ad's time on and the press methods act for the player.
 * Both ways lead to closeFullScreen, for a rewarded video often through earnReward. Callbacks may
 * call into the stage again, so closing settles the state first, and code that runs after a reward
 * checks full_ again.
 */
#include "platform/services/TestAdStage.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace gs {

TestAdStage& TestAdStage::shared() {
    static TestAdStage stage;
    return stage;
}

// A new presenter is told about what is already visible, so it may arrive after the first ads.
void TestAdStage::setPresenter(TestAdPresenter* presenter) {
    presenter_ = presenter;
    if (!presenter_) return;
    for (const auto& [id, b] : banners_)
        if (b.visible) presenter_->bannerShown(b.banner);
    if (full_) presenter_->fullScreenShown(*full_);
}

void TestAdStage::setTimings(double interstitialCloseDelay, double rewardedDuration, double interstitialAutoClose,
                             double rewardedAutoClose) {
    // The delay and the duration are raised to at least 0, but the auto-close times keep their
    // sign, because a negative one means that the ad does not close by itself.
    closeDelay_ = std::max(0.0, interstitialCloseDelay);
    rewardedDuration_ = std::max(0.0, rewardedDuration);
    autoClose_ = interstitialAutoClose;
    rewardedAutoClose_ = rewardedAutoClose;
}

// Ids count up from 1 and are not used again, even after removeBanner or reset. An id passed in
// with the banner is overwritten.
int TestAdStage::addBanner(TestAdBanner banner, std::function<void()> onClicked) {
    const int id = nextBanner_++;
    banner.id = id;
    banners_[id] = BannerEntry{std::move(banner), std::move(onClicked), false};
    return id;
}

void TestAdStage::showBanner(int id) {
    auto it = banners_.find(id);
    // Showing a visible banner again does nothing, so the presenter hears of changes only.
    if (it == banners_.end() || it->second.visible) return;
    it->second.visible = true;
    Log::info("ads", "test ad on screen: " + it->second.banner.label);
    if (presenter_) presenter_->bannerShown(it->second.banner);
}

void TestAdStage::hideBanner(int id) {
    auto it = banners_.find(id);
    if (it == banners_.end() || !it->second.visible) return;
    it->second.visible = false;
    Log::info("ads", "test ad hidden: " + it->second.banner.label);
    if (presenter_) presenter_->bannerHidden(id);
}

void TestAdStage::removeBanner(int id) {
    // Hiding comes first, while the entry still exists, so that the presenter takes the strip
    // away. An unknown id passes through both steps without effect.
    hideBanner(id);
    banners_.erase(id);
}

bool TestAdStage::bannerVisible(int id) const {
    auto it = banners_.find(id);
    return it != banners_.end() && it->second.visible;
}

std::vector<TestAdBanner> TestAdStage::visibleBanners() const {
    std::vector<TestAdBanner> out;
    for (const auto& [id, b] : banners_)
        if (b.visible) out.push_back(b.banner);
    return out;
}

bool TestAdStage::openFullScreen(TestAdFullScreen ad, Callbacks callbacks) {
    if (full_) return false;
    // Progress values from the caller are overwritten; only network, kind and label count. With
    // the default timings a rewarded ad starts at a countdown of 5 and an interstitial without its
    // close button.
    ad.elapsed = 0.0;
    ad.closeAvailable = ad.kind == TestAdKind::Interstitial && closeDelay_ <= 0.0;
    ad.countdown = ad.kind == TestAdKind::Rewarded ? rewardedDuration_ : 0.0;
    ad.duration = ad.countdown;
    ad.rewardEarned = false;
    sinceReward_ = 0.0;
    full_ = std::move(ad);
    callbacks_ = std::move(callbacks);
    Log::info("ads", "test ad on screen: " + full_->label);
    if (presenter_) presenter_->fullScreenShown(*full_);
    return true;
}

std::optional<TestAdFullScreen> TestAdStage::fullScreen() const { return full_; }

void TestAdStage::closeFullScreen() {
    if (!full_) return;
    Log::info("ads", "test ad closed: " + full_->label);
    // The ad and its callbacks are taken out of the stage before anything is called, so onClosed
    // can open the next ad at once. The presenter hears first, which lets the overlay release the
    // game before onClosed runs.
    full_.reset();
    Callbacks callbacks = std::move(callbacks_);
    callbacks_ = {};
    if (presenter_) presenter_->fullScreenHidden();
    if (callbacks.onClosed) callbacks.onClosed();
}

bool TestAdStage::pressClose() {
    if (!full_) return false;
    if (full_->kind == TestAdKind::Interstitial && !full_->closeAvailable) return false;
    closeFullScreen();
    return true;
}

bool TestAdStage::pressSkip() {
    if (!full_ || full_->kind != TestAdKind::Rewarded || full_->rewardEarned) return false;
    Log::info("ads", "test ad skipped: " + full_->label);
    closeFullScreen();
    return true;
}

bool TestAdStage::finishVideo() {
    if (!full_ || full_->kind != TestAdKind::Rewarded || full_->rewardEarned) return false;
    // Brings the elapsed time up to the full duration, as if the video had been watched.
    full_->elapsed = std::max(full_->elapsed, rewardedDuration_);
    earnReward();
    if (full_ && presenter_) presenter_->fullScreenUpdated(*full_);
    return true;
}

// Needs an ad in full_. The reward callback runs before the closed callback, and the ad may
// already be gone when this returns.
void TestAdStage::earnReward() {
    full_->countdown = 0.0;
    full_->rewardEarned = true;
    full_->closeAvailable = true;
    sinceReward_ = 0.0;
    Log::info("ads", "test ad reward earned: " + full_->label);
    if (callbacks_.onRewardEarned) {
        // Moved out and cleared before the call, so the reward is given once and the running
        // function is not destroyed if its handler closes the ad.
        auto reward = std::move(callbacks_.onRewardEarned);
        callbacks_.onRewardEarned = {};
        reward();
    }
    if (full_ && rewardedAutoClose_ == 0.0) closeFullScreen();
}

bool TestAdStage::pressAd() {
    if (!full_) return false;
    if (callbacks_.onClicked) callbacks_.onClicked();
    return true;
}

bool TestAdStage::pressBanner(int id) {
    auto it = banners_.find(id);
    if (it == banners_.end() || !it->second.visible) return false;
    if (it->second.onClicked) {
        // Called through a copy, because the handler may remove this banner and with it the stored
        // function.
        auto fn = it->second.onClicked;
        fn();
    }
    return true;
}

void TestAdStage::update(double dt) {
    if (!full_) return;
    // A negative dt counts as 0, so the ad's time never runs backwards.
    full_->elapsed += std::max(0.0, dt);
    if (full_->kind == TestAdKind::Interstitial) {
        if (!full_->closeAvailable && full_->elapsed >= closeDelay_) full_->closeAvailable = true;
        if (autoClose_ > 0.0 && full_->elapsed >= autoClose_) return closeFullScreen();
    } else if (!full_->rewardEarned) {
        // With a duration of 5, an elapsed time of 3.2 leaves 1.8; overshooting gives 0 and not a
        // negative value.
        full_->countdown = std::max(0.0, rewardedDuration_ - full_->elapsed);
        if (full_->elapsed >= rewardedDuration_) {
            earnReward();
            // earnReward closes the ad at once when rewardedAutoClose_ is 0, and then there is
            // nothing left to report below.
            if (!full_) return;
        }
    } else {
        sinceReward_ += std::max(0.0, dt);
        if (rewardedAutoClose_ > 0.0 && sinceReward_ >= rewardedAutoClose_) return closeFullScreen();
    }
    if (presenter_) presenter_->fullScreenUpdated(*full_);
}

// The presenter is told to clear the screen before the entries go. Timings, the presenter and the
// id counter are kept.
void TestAdStage::reset() {
    if (presenter_) {
        for (const auto& [id, b] : banners_)
            if (b.visible) presenter_->bannerHidden(id);
        if (full_) presenter_->fullScreenHidden();
    }
    banners_.clear();
    full_.reset();
    callbacks_ = {};
}

} // namespace gs
