#pragma once
// Draws the ad SDK substitutes' test ads in the game's own UI, on a canvas above everything
// else that survives scene loads:
//
//   "TestAdBanner<id>"   a strip of the banner's size at its corner, labelled as a test ad
//   "TestAdFullScreen"   a full-screen panel with the ad's label, a "Learn more" button
//                        ("TestAdLearnMore") and a close button ("TestAdClose"): interstitials
//                        show it once the close delay has passed, rewarded videos once the
//                        reward is earned. A rewarded video shows its countdown
//                        ("TestAdCountdown"), a progress bar ("TestAdProgress") and, until the
//                        reward, a skip button ("TestAdSkip") that leaves without it.
//
// While a full-screen ad is up the game stands still and is silent, as it does behind a real
// ad on a phone: the time scale and the master volume go to 0, and come back when it closes
// (unless the game changed them meanwhile); the scene's cameras are not drawn behind it.
//
// The buttons work through the console's click like any other button. Sizes come in dp; one
// dp is two canvas units (the 720-unit-high reference screen is a 360 dp landscape phone).

#include <map>

#include "platform/core/Object.h"
#include "platform/services/TestAdPresenter.h"

namespace gs {

class GameObject;
class TestAdStage;

class TestAdOverlay : public TestAdPresenter {
public:
    static constexpr float kCanvasUnitsPerDp = 2.0f;
    static constexpr int kSortingOrder = 30000;

    explicit TestAdOverlay(TestAdStage& stage) : stage_(stage) {}
    ~TestAdOverlay() override;

    void bannerShown(const TestAdBanner& banner) override;
    void bannerHidden(int id) override;
    void fullScreenShown(const TestAdFullScreen& ad) override;
    void fullScreenUpdated(const TestAdFullScreen& ad) override;
    void fullScreenHidden() override;

private:
    GameObject* root();
    void holdGame();
    void releaseGame();

    TestAdStage& stage_;
    Ref<GameObject> root_;
    std::map<int, Ref<GameObject>> banners_;
    Ref<GameObject> full_;
    Ref<GameObject> close_;
    Ref<GameObject> countdown_;
    Ref<GameObject> skip_;
    Ref<GameObject> progress_;
    bool holding_ = false;
    float heldTimeScale_ = 1.0f;
    float heldVolume_ = 1.0f;
};

} // namespace gs
