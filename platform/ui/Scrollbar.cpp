/*
 * Turns finger positions into a value in 0..1 and the value into the handle's anchors. A press
 * records in grabOffset_ where along the handle the finger holds it, and dragTo uses that offset
 * for the press and each later drag. Changes through value() notify listeners, while
 * SetValueWithoutNotify stays silent. The handle itself moves only when updateHandle runs.
 */
#include "platform/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace gs {

GS_REGISTER_COMPONENT(Scrollbar)

void Scrollbar::Reflect(TypeBuilder<Scrollbar>& t) {
    t.field("handleRect", &Scrollbar::handleRect)
        .field("direction", &Scrollbar::direction)
        .field("numberOfSteps", &Scrollbar::numberOfSteps)
        .field("onValueChanged", &Scrollbar::onValueChanged)
        .property("value", static_cast<float (Scrollbar::*)() const>(&Scrollbar::value),
                  static_cast<void (Scrollbar::*)(float)>(&Scrollbar::value))
        .property("size", static_cast<float (Scrollbar::*)() const>(&Scrollbar::size),
                  static_cast<void (Scrollbar::*)(float)>(&Scrollbar::size));
}

float Scrollbar::stepped(float v) const {
    v = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f);
    if (numberOfSteps > 1) v = std::round(v * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
    return v;
}

void Scrollbar::value(float v) {
    v = stepped(v);
    // Compared after rounding, so a drag within one step sends no event.
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke("scroll bar " + gameObject()->path(), Value(v));
}

void Scrollbar::SetValueWithoutNotify(float v) { value_ = stepped(v); }

void Scrollbar::size(float v) { size_ = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f); }

void Scrollbar::OnEnable() { UiSystem::add(this); }
void Scrollbar::OnDisable() {
    Selectable::OnDisable();
    UiSystem::remove(this);
}

void Scrollbar::updateHandle() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    int k = horizontal() ? 0 : 1;
    float v = reversed() ? 1.0f - value_ : value_;
    // The handle's start can only travel over the part it does not fill: value 0.5 with size 0.2
    // gives anchors 0.4 to 0.6.
    float lo = v * (1.0f - size_);
    glm::vec2 amin = h->anchorMin(), amax = h->anchorMax();
    amin[k] = lo;
    amax[k] = lo + size_;
    amin[1 - k] = 0.0f;
    amax[1 - k] = 1.0f;
    if (amin != h->anchorMin()) h->anchorMin(amin);
    if (amax != h->anchorMax()) h->anchorMax(amax);
}

// The value that puts the handle's grab point under the finger.
void Scrollbar::dragTo(const glm::vec2& screen) {
    RectTransform* h = handleRect.get();
    RectTransform* area = h ? h->parentRect() : nullptr;
    if (!area) return;
    int k = horizontal() ? 0 : 1;
    glm::vec2 local = area->ScreenToLocal(screen);
    glm::vec4 r = area->rect();
    float len = k == 0 ? r.z : r.w;
    float start = k == 0 ? r.x : r.y;
    float handleLen = len * size_;
    float travel = len - handleLen;
    // A handle that fills the bar has nowhere to go, and the division below needs a travel above
    // 0.
    if (travel <= 1e-4f) return;
    // On a bar 200 long with size 0.2 the travel is 160; a finger 120 from the start holding the
    // handle at 20 gives 100 / 160 = 0.625. Positions beyond the ends are clamped by value().
    float pos = (local[k] - start - grabOffset_) / travel;
    value(reversed() ? 1.0f - pos : pos);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    RectTransform* h = handleRect.get();
    RectTransform* area = h ? h->parentRect() : nullptr;
    if (!area) return;
    int k = horizontal() ? 0 : 1;
    glm::vec4 r = area->rect();
    float len = k == 0 ? r.z : r.w;
    if (h->ContainsScreenPoint(e.position)) {
        // Taken by the handle: keep the finger where it took hold.
        glm::vec2 local = area->ScreenToLocal(e.position);
        float v = reversed() ? 1.0f - value_ : value_;
        // Must match the position dragTo assumes, or the handle would jump on the first drag
        // event.
        float handleStart = (k == 0 ? r.x : r.y) + v * len * (1.0f - size_);
        grabOffset_ = local[k] - handleStart;
    } else {
        // Beside the handle: jump so the handle's middle comes under the finger.
        grabOffset_ = len * size_ * 0.5f;
        dragTo(e.position);
    }
}

// The grip is already set by OnPointerDown, so the handle can follow even the smallest movement
// and OnBeginDrag has nothing to do.
void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }
void Scrollbar::OnBeginDrag(PointerEventData&) {}
void Scrollbar::OnDrag(PointerEventData& e) {
    if (IsInteractable()) dragTo(e.position);
}

} // namespace gs
