#pragma once
// Entrance of the level selection page, replayed on every enable.

#include "ui/anim/ScreenTweenUI.h"

class LevelSelection_TweenUI : public ScreenTweenUIOf<LevelSelection_TweenUI> {
    GS_COMPONENT(LevelSelection_TweenUI, ScreenTweenUI)
public:
protected:
    const Timing& timing() const override;
};
