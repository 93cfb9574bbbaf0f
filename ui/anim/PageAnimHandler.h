#pragma once
// Plays the entrances and exits of every TweenHandler of a page together.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "ui/anim/TweenHandler.h"

class PageAnimHandler : public gs::Behaviour {
    GS_COMPONENT(PageAnimHandler, gs::Behaviour)
public:
    // The handlers on the page and its active descendants when the page component came to life;
    // elements inactive at that moment take no part.
    std::vector<gs::Ref<TweenHandler>> Tween_Objs;

    void Awake() override;
    void Call_TweenIn();
    void Call_TweenOut();
};
