#pragma once
// Entrance of the pause screen, played once when it is first shown.

#include "ui/anim/ScreenTweenUI.h"

class Pause_TweenUI : public ScreenTweenUIOf<Pause_TweenUI> {
    GS_COMPONENT(Pause_TweenUI, ScreenTweenUI)
public:
protected:
    const Timing& timing() const override;
};
