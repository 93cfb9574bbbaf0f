/*
 * Turns a finger's screen position into a handle offset and two virtual input axes. A press claims
 * the stick by storing its pointer id, drags with that id run through moveTo, and lifting or
 * disabling goes through release, which centres the handle and zeroes the axes. The stored id, -1
 * while free, decides which events count.
 */
#include "platform/ui/Joystick.h"

#include <glm/geometric.hpp>

#include "platform/app/Input.h"
#include "platform/core/GameObject.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"

namespace gs {

GS_REGISTER_COMPONENT(Joystick)

void Joystick::Reflect(TypeBuilder<Joystick>& t) {
    t.field("movementRange", &Joystick::movementRange)
        .field("axesToUse", &Joystick::axesToUse)
        .field("horizontalAxisName", &Joystick::horizontalAxisName)
        .field("verticalAxisName", &Joystick::verticalAxisName)
        .field("handle", &Joystick::handle);
}

void Joystick::Awake() {
    RectTransform::ensure(gameObject());
    // A handle set in the scene wins over the first child. Without either, the axes still work and
    // nothing is drawn moving.
    if (!handle && transform()->childCount() > 0) handle.reset(RectTransform::of(transform()->GetChild(0)->gameObject()));
}

void Joystick::moveTo(const glm::vec2& screen) {
    RectTransform* r = RectTransform::of(gameObject());
    if (!r) return;
    glm::vec4 rc = r->rect();
    glm::vec2 centre(rc.x + rc.z * 0.5f, rc.y + rc.w * 0.5f);
    glm::vec2 off = r->ScreenToLocal(screen) - centre;
    if (axesToUse == JoystickAxes::OnlyHorizontal) off.y = 0.0f;
    // The unused axis is dropped before the length limit: (50, 200) with OnlyHorizontal and a
    // range of 100 gives 0.5, not the 0.24 left after shortening the diagonal.
    if (axesToUse == JoystickAxes::OnlyVertical) off.x = 0.0f;
    float range = std::max(1e-3f, movementRange);
    float len = glm::length(off);
    // Shortens the offset but keeps its direction: (120, 160) at range 100 becomes (60, 80), so
    // value_ is (0.6, 0.8).
    if (len > range) off *= range / len;
    value_ = off / range;
    if (RectTransform* h = handle.get()) h->anchoredPosition(off);
    if (axesToUse != JoystickAxes::OnlyVertical) Input::SetVirtualAxis(horizontalAxisName, value_.x);
    if (axesToUse != JoystickAxes::OnlyHorizontal) Input::SetVirtualAxis(verticalAxisName, value_.y);
}

void Joystick::release() {
    pointer_ = -1;
    value_ = glm::vec2(0.0f);
    if (RectTransform* h = handle.get()) h->anchoredPosition({0.0f, 0.0f});
    if (axesToUse != JoystickAxes::OnlyVertical) Input::SetVirtualAxis(horizontalAxisName, 0.0f);
    if (axesToUse != JoystickAxes::OnlyHorizontal) Input::SetVirtualAxis(verticalAxisName, 0.0f);
}

void Joystick::OnPointerDown(PointerEventData& e) {
    if (pointer_ >= 0 && pointer_ != e.pointerId) return; // one finger drives it
    pointer_ = e.pointerId;
    moveTo(e.position);
}

void Joystick::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Joystick::OnDrag(PointerEventData& e) {
    if (e.pointerId == pointer_) moveTo(e.position);
}

void Joystick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId == pointer_) release();
}

void Joystick::OnDisable() {
    // No lift may arrive once disabled, so a held stick is let go here.
    if (pointer_ >= 0 || value_ != glm::vec2(0.0f)) release();
}

} // namespace gs
