#pragma once
// Horizontal carousel: children are equally spaced slots along a scrollbar; the bar snaps to
// the slot under it and glides to a pressed slot.

#include <vector>

#include "game/player/PlayerTypes.h"
#include "platform/core/Reflection.h"

class swipe : public gs::Behaviour {
    GS_COMPONENT(swipe, gs::Behaviour)
public:
    gs::Ref<gs::GameObject> scrollbar;
    float scroll_pos = 0.f;
    std::vector<float> pos;
    bool runIt = false;
    float time = 0.f;
    gs::Ref<gs::GameObject> takeTheBtn;
    int btnNumber = 0;

    // The scroll bar's value as this carousel last saw or set it (the bar's own value when the
    // object has a scroll bar).
    float value = 0.f;
    float barValue() const;
    void barValue(float v);

    void WhichBtnClicked(gs::Ref<gs::GameObject> btn);
    void Update() override;
};
