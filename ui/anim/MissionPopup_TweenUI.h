#pragma once
// Entrance of the mission pop-up of the play scene, played once when it is first shown.

#include "ui/anim/ScreenTweenUI.h"

class MissionPopup_TweenUI : public ScreenTweenUIOf<MissionPopup_TweenUI> {
    GS_COMPONENT(MissionPopup_TweenUI, ScreenTweenUI)
public:
protected:
    const Timing& timing() const override;
};
