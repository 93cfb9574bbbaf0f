#pragma once
// Entrance of the settings page, replayed on every enable. The running delay is the field
// `_delay`, reset to 0.25 s on every enable.

#include "ui/anim/ScreenTweenUI.h"

class Settings_TweenUI : public ScreenTweenUIOf<Settings_TweenUI> {
    GS_COMPONENT(Settings_TweenUI, ScreenTweenUI)
public:
    float _delay = 0.25f;
    static constexpr float kDelayAtEnable = 0.25f;

    void OnEnable() override;

protected:
    const Timing& timing() const override;
    float& runningDelay() override { return _delay; }
};
