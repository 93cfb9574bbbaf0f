#pragma once
// What the game's UI implements to draw the test ads of the SDK substitutes: a clearly labelled
// banner strip per visible banner, and one full-screen ad at a time (an interstitial with a
// close button that appears after a delay, or a rewarded video with a countdown). The UI calls
// back into TestAdStage when the player taps the close button, the skip button, the ad or a
// banner.
//
// All calls come on the main thread, between frames. Sizes are in density-independent pixels
// (a phone's "dp"); the UI scales them to the screen.

#include <string>

namespace gs {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct TestAdBanner {
    int id = 0;
    std::string network; // "AdMob", "ironSource"
    std::string label;   // text to show on the strip, e.g. "Test ad: AdMob banner 320x50"
    int width = 0;
    int height = 0;
    AdPosition position = AdPosition::Top;
};

enum class TestAdKind { Interstitial, Rewarded };

struct TestAdFullScreen {
    std::string network;
    TestAdKind kind = TestAdKind::Interstitial;
    std::string label; // e.g. "Test ad: AdMob interstitial"
    // Progress, updated every frame while the ad is up:
    double elapsed = 0.0;
    bool closeAvailable = false; // the close button may be shown (interstitial after its delay,
                                 // rewarded once the reward is earned)
    double countdown = 0.0;      // rewarded: seconds left until the reward
    double duration = 0.0;       // rewarded: the whole countdown
    bool rewardEarned = false;   // rewarded: the countdown ran out (the skip button goes away)
};

class TestAdPresenter {
public:
    virtual ~TestAdPresenter() = default;
    virtual void bannerShown(const TestAdBanner& banner) = 0;
    virtual void bannerHidden(int id) = 0;
    virtual void fullScreenShown(const TestAdFullScreen& ad) = 0;
    virtual void fullScreenUpdated(const TestAdFullScreen& ad) = 0;
    virtual void fullScreenHidden() = 0;
};

} // namespace gs
