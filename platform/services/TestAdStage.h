#pragma once
// The screen space the ad SDK substitutes draw on: which test banners are visible and which
// full-screen test ad is up. It drives the full-screen ads' timing (close button after the
// interstitial delay, the rewarded countdown and its reward) and passes everything to a
// TestAdPresenter, the game's UI. Without a presenter it logs what would be drawn, and the
// console or a test plays the player (pressClose, pressAd, pressBanner).

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/TestAdPresenter.h"

namespace gs {

class TestAdStage {
public:
    static TestAdStage& shared();

    void setPresenter(TestAdPresenter* presenter); // nullptr: log only
    // rewardedAutoClose: seconds from the earned reward until a rewarded video closes by itself
    // (0: at once; below 0: it waits for the close button).
    void setTimings(double interstitialCloseDelay, double rewardedDuration, double interstitialAutoClose = -1.0,
                    double rewardedAutoClose = 0.0);

    // Banners: registered hidden; shown and hidden by their SDK.
    int addBanner(TestAdBanner banner, std::function<void()> onClicked = {});
    void showBanner(int id);
    void hideBanner(int id);
    void removeBanner(int id);
    bool bannerVisible(int id) const;
    std::vector<TestAdBanner> visibleBanners() const;

    // Full-screen ads: false when one is already up.
    struct Callbacks {
        std::function<void()> onClicked;      // the player tapped the ad
        std::function<void()> onRewardEarned; // rewarded: the countdown ran out
        std::function<void()> onClosed;       // the ad left the screen
    };
    bool openFullScreen(TestAdFullScreen ad, Callbacks callbacks);
    std::optional<TestAdFullScreen> fullScreen() const;

    // The player's actions. pressClose closes an interstitial once its close button is there,
    // and a rewarded video at any time (before the countdown ends: without the reward).
    // pressSkip leaves a rewarded video before its countdown ends, without the reward.
    // finishVideo runs a rewarded video's countdown out at once: the reward is earned.
    bool pressClose();
    bool pressSkip();
    bool finishVideo();
    bool pressAd();
    bool pressBanner(int id);
    // Takes the full-screen ad away at once (its SDK object went away), with its closed callback.
    void dismiss() { closeFullScreen(); }

    // Advances the full-screen ad by `dt` seconds of real time.
    void update(double dt);

    // Removes everything without callbacks (tests).
    void reset();

private:
    void closeFullScreen();
    void earnReward();

    struct BannerEntry {
        TestAdBanner banner;
        std::function<void()> onClicked;
        bool visible = false;
    };
    TestAdPresenter* presenter_ = nullptr;
    double closeDelay_ = 2.0;
    double rewardedDuration_ = 5.0;
    double autoClose_ = -1.0;
    double rewardedAutoClose_ = 0.0;
    double sinceReward_ = 0.0;
    std::map<int, BannerEntry> banners_;
    int nextBanner_ = 1;
    std::optional<TestAdFullScreen> full_;
    Callbacks callbacks_;
};

} // namespace gs
