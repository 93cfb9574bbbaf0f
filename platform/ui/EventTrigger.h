#pragma once
// Calls bound to a finger's events on an element: pointer down and up make hold buttons (the
// fire button presses on down and releases on up), click, and the drag events.

#include "platform/core/Reflection.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEvent.h"

namespace gs {

class EventTrigger : public Behaviour, public PointerHandler {
    GS_COMPONENT(EventTrigger, Behaviour)
public:
    UiEvent pointerDown, pointerUp, pointerClick, beginDrag, drag, endDrag, pointerEnter, pointerExit;

    int pointerEvents() const override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerClick(PointerEventData&) override;
    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override;
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
};

} // namespace gs
