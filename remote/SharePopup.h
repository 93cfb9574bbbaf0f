#pragma once
// The share pop-up: opens the share sheet with the game's store page.

#include "platform/core/Reflection.h"

class SharePopup : public gs::Behaviour {
    GS_COMPONENT(SharePopup, gs::Behaviour)
public:
    gs::Ref<gs::GameObject> ShareDescriptionText;

    void OnEnable() override;

    void ShareBtnClicked();
    void Close_ShareBtnClicked();
};
