#pragma once
// The gifts pop-up of the upgrade screen: every opening shows one more of its three gifts
// (gifts shown before stay), and its close button appears two seconds later.

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

class GiftPopup : public gs::Behaviour {
    GS_COMPONENT(GiftPopup, gs::Behaviour)
public:
    std::vector<gs::Ref<gs::GameObject>> giftsObj;
    gs::Ref<gs::GameObject> closeBtn;
    int rand = 0; // the gift drawn last

    void OnEnable() override;
    void CloseBtnCLicked();
    void ShowCloseBtn();
};
