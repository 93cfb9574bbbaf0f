#pragma once
// Entrance of the level fail screen, played once when it is first shown. Its scale entries start at
// `_scaledelay`, `_scaledelay` + 0.13, ...: the field keeps growing and is never reset.

#include "ui/anim/ScreenTweenUI.h"

class LF_TweenUI : public ScreenTweenUIOf<LF_TweenUI> {
    GS_COMPONENT(LF_TweenUI, ScreenTweenUI)
public:
    float _scaledelay = 0.0f;
    static constexpr float kScaleDelayStep = 0.13f;

protected:
    const Timing& timing() const override;
    float nextScaleDelay(float& t) override;
};
