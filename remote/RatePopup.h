#pragma once
// The rate pop-up: five stars; three or fewer show a thank-you, four or five the rate button
// that opens the game's store page.

#include <vector>

#include "platform/core/Reflection.h"

class RatePopup : public gs::Behaviour {
    GS_COMPONENT(RatePopup, gs::Behaviour)
public:
    std::vector<gs::Ref<gs::GameObject>> stars; // the first child of each is the filled star
    gs::Ref<gs::GameObject> rateBtn;
    gs::Ref<gs::GameObject> ThankyouBtn;

    void OnEnable() override;
    void OnDisable() override;

    void StarsClicked(int starVal);
    void RateBtnClicked();
    void Rate_CloseBtnClicked();
};
