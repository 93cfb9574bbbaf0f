#pragma once
// A text that always shows the player's coins (or gold).

#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

class UpdateCoins : public gs::Behaviour {
    GS_COMPONENT(UpdateCoins, gs::Behaviour)
public:
    gs::Ref<gs::Text> Text_Coins;
    bool _isCash = true; // false: gold

    void Start() override;
    void Update() override;
};
