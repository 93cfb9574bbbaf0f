#pragma once
// Horizontal carousel: children are equally spaced slots along a scrollbar; the bar snaps to
// the slot under it and glides to a pressed slot.

#include <functional>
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

    // The scrollbar's value as this carousel last saw or set it.
    float value = 0.f;
    // The UI module installs these to reach the scrollbar widget.
    inline static std::function<float(gs::GameObject*)> GetValueHook;
    inline static std::function<void(gs::GameObject*, float)> SetValueHook;
    float barValue() const;
    void barValue(float v);

    void WhichBtnClicked(gs::Ref<gs::GameObject> btn);
    void Update() override;
};
