#pragma once
// Entrance of the weapon upgrade screen, played once when it is first shown.

#include "ui/anim/ScreenTweenUI.h"

class Upgrade_TweenUI : public ScreenTweenUIOf<Upgrade_TweenUI> {
    GS_COMPONENT(Upgrade_TweenUI, ScreenTweenUI)
public:
protected:
    const Timing& timing() const override;
};
