#pragma once
// Draws the ad SDK substitutes' test ads in the game's own UI, on a canvas above everything
// else that survives scene loads:
//
//   "TestAdBanner<id>"   a strip of the banner's size at its corner, labelled as a test ad
//   "TestAdFullScreen"   a full-screen panel with the ad's label, a "Learn more" button
//                        ("TestAdLearnMore") and, for interstitials, a close button
//                        ("TestAdClose") once the close delay has passed; rewarded videos show
//                        their countdown ("TestAdCountdown") and close by themselves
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

    TestAdStage& stage_;
    Ref<GameObject> root_;
    std::map<int, Ref<GameObject>> banners_;
    Ref<GameObject> full_;
    Ref<GameObject> close_;
    Ref<GameObject> countdown_;
};

} // namespace gs
