#pragma once
// Entrance of the main menu page, replayed on every enable.

#include "ui/anim/ScreenTweenUI.h"

class Menu_TweenUI : public ScreenTweenUIOf<Menu_TweenUI> {
    GS_COMPONENT(Menu_TweenUI, ScreenTweenUI)
public:
protected:
    const Timing& timing() const override;
};
