#pragma once
// The on-screen stick: a finger that goes down on it drags the handle (its first child, or
// `handle`) up to movementRange from the centre, and the offset feeds the named axes
// ("Horizontal"/"Vertical") as -1..1 until the finger lifts. The scene names its objects with
// "Joystick" in them, which the touch camera uses to leave such fingers alone.

#include <string>

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/ui/PointerHandler.h"

namespace gs {

class RectTransform;

enum class JoystickAxes { Both, OnlyHorizontal, OnlyVertical };

class Joystick : public Behaviour, public PointerHandler {
    GS_COMPONENT(Joystick, Behaviour)
public:
    float movementRange = 100.0f; // canvas units
    JoystickAxes axesToUse = JoystickAxes::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    Ref<RectTransform> handle;

    glm::vec2 value() const { return value_; }
    bool isHeld() const { return pointer_ >= 0; }

    int pointerEvents() const override { return Down | Up | InitializePotentialDrag | BeginDrag | Drag | EndDrag; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    void Awake() override;
    void OnDisable() override;

private:
    void moveTo(const glm::vec2& screen);
    void release();

    glm::vec2 value_{0.0f};
    int pointer_ = -1;
};

} // namespace gs

GS_ENUM_NAMES(gs::JoystickAxes, {"Both", 0}, {"OnlyHorizontal", 1}, {"OnlyVertical", 2})
