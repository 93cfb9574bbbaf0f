/*
 * Forwards pointer events to the matching UiEvent, with a text that names the event and the
 * object's path. pointerEvents works out the wanted events from the current bindings at each call,
 * so a binding added at run time counts from the next query. Events left out of the mask can go to
 * an object higher up.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/core/GameObject.h"

namespace gs {

GS_REGISTER_COMPONENT(EventTrigger)

void EventTrigger::Reflect(TypeBuilder<EventTrigger>& t) {
    t.field("pointerDown", &EventTrigger::pointerDown)
        .field("pointerUp", &EventTrigger::pointerUp)
        .field("pointerClick", &EventTrigger::pointerClick)
        .field("beginDrag", &EventTrigger::beginDrag)
        .field("drag", &EventTrigger::drag)
        .field("endDrag", &EventTrigger::endDrag)
        .field("pointerEnter", &EventTrigger::pointerEnter)
        .field("pointerExit", &EventTrigger::pointerExit);
}

int EventTrigger::pointerEvents() const {
    int m = 0;
    // A binding counts whether it is a stored call or a listener.
    auto has = [](const UiEvent& e) { return !e.calls.empty() || e.listenerCount() > 0; };
    if (has(pointerDown)) m |= Down;
    if (has(pointerUp)) m |= Up;
    if (has(pointerClick)) m |= Click;
    if (has(beginDrag)) m |= BeginDrag;
    if (has(drag)) m |= Drag;
    if (has(endDrag)) m |= EndDrag;
    if (has(pointerEnter)) m |= Enter;
    if (has(pointerExit)) m |= Exit;
    // A trigger with down but no up still needs the release to come back to it.
    if (m & Down) m |= Up;
    // With only pointerDown bound the mask is Down | Up, and OnPointerUp then invokes an event
    // that has nothing bound.
    return m;
}

namespace {
// Builds the source text, such as "click of " followed by the object's path.
std::string src(const EventTrigger* t, const char* ev) { return std::string(ev) + " of " + t->gameObject()->path(); }
} // namespace

void EventTrigger::OnPointerDown(PointerEventData&) { pointerDown.Invoke(src(this, "pointer down")); }
void EventTrigger::OnPointerUp(PointerEventData&) { pointerUp.Invoke(src(this, "pointer up")); }
void EventTrigger::OnPointerClick(PointerEventData&) { pointerClick.Invoke(src(this, "click")); }
void EventTrigger::OnBeginDrag(PointerEventData&) { beginDrag.Invoke(src(this, "begin drag")); }
void EventTrigger::OnDrag(PointerEventData&) { drag.Invoke(src(this, "drag")); }
void EventTrigger::OnEndDrag(PointerEventData&) { endDrag.Invoke(src(this, "end drag")); }
void EventTrigger::OnPointerEnter(PointerEventData&) { pointerEnter.Invoke(src(this, "pointer enter")); }
void EventTrigger::OnPointerExit(PointerEventData&) { pointerExit.Invoke(src(this, "pointer exit")); }

} // namespace gs
