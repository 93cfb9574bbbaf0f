#pragma once
// Entrance of the level complete screen, played once when it is first shown.

#include "ui/anim/ScreenTweenUI.h"

class LC_TweenUI : public ScreenTweenUIOf<LC_TweenUI> {
    GS_COMPONENT(LC_TweenUI, ScreenTweenUI)
public:
protected:
    const Timing& timing() const override;
};
