#pragma once
// The one-time welcome bonus pop-up of the first start. The remote configuration decides when
// it shows and holds the amount (ZAROConfigs::WelcomeBonus) and the claimed flag
// ("welcomeBonus"); OkayBtn pays, then continues the start-up road to the next scene.

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

class WelcomeBonus : public gs::Behaviour {
    GS_COMPONENT(WelcomeBonus, gs::Behaviour)
public:
    gs::Ref<gs::GameObject> oldPopup;     // the offer
    gs::Ref<gs::GameObject> ClaimedPopup; // the claimed view
    gs::Ref<gs::Text> description;        // scene text, never written by the game
    gs::Ref<gs::Text> Text_Amount;        // shows the amount the claim pays

    void OnEnable() override;
    void TakeBounusBtn();
    void OkayBtn();
};
