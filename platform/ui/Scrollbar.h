#pragma once
// A scroll bar: a handle that slides inside its parent (the sliding area) to show `value`
// (0..1) with a length of `size` (0..1). Dragging it or pressing beside it changes the value;
// game code may set the value too (the level strip's snapping does), and a linked ScrollRect
// follows.

#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace gs {

class RectTransform;

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Selectable {
    GS_COMPONENT(Scrollbar, Selectable)
public:
    Ref<RectTransform> handleRect;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    int numberOfSteps = 0;
    UiEvent onValueChanged; // dynamic calls receive the new value

    float value() const { return value_; }
    void value(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return size_; }
    void size(float v);

    // Puts the handle where the value says (the UI's layout pass calls it).
    void updateHandle();

    int pointerEvents() const override { return Down | Up | InitializePotentialDrag | BeginDrag | Drag; }
    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool horizontal() const {
        return direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft;
    }
    bool reversed() const { return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom; }
    float stepped(float v) const;
    void dragTo(const glm::vec2& screen);

    float value_ = 0.0f;
    float size_ = 0.2f;
    float grabOffset_ = 0.0f; // where the handle was taken, along the bar (canvas units)
};

} // namespace gs

GS_ENUM_NAMES(gs::ScrollbarDirection, {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3})
