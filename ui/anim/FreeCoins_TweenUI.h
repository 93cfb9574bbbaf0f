#pragma once
// Entrance of the free coins pop-up, played once when it is first shown.

#include "ui/anim/ScreenTweenUI.h"

class FreeCoins_TweenUI : public ScreenTweenUIOf<FreeCoins_TweenUI> {
    GS_COMPONENT(FreeCoins_TweenUI, ScreenTweenUI)
public:
protected:
    const Timing& timing() const override;
};
