#pragma once
// Entrance of the mode selection page, replayed on every enable.

#include "ui/anim/ScreenTweenUI.h"

class ModeSelection_TweenUI : public ScreenTweenUIOf<ModeSelection_TweenUI> {
    GS_COMPONENT(ModeSelection_TweenUI, ScreenTweenUI)
public:
protected:
    const Timing& timing() const override;
};
