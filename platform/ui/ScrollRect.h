#pragma once
// A view that a finger drags its content through (the level strip): horizontal and/or
// vertical, elastic or clamped at the ends, with inertia after the finger lets go. Linked
// scroll bars show the position, and moving a scroll bar moves the content.

#include <glm/vec2.hpp>

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/ui/PointerHandler.h"

namespace gs {

class RectTransform;
class Scrollbar;

enum class ScrollMovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Behaviour, public PointerHandler {
    GS_COMPONENT(ScrollRect, Behaviour)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // null: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    ScrollMovementType movementType = ScrollMovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    glm::vec2 velocity{0.0f};

    // 0 at the start (left, bottom) of the content, 1 at its end.
    float horizontalNormalizedPosition() const { return normalized(0); }
    void horizontalNormalizedPosition(float v) { setNormalized(0, v); }
    float verticalNormalizedPosition() const { return normalized(1); }
    void verticalNormalizedPosition(float v) { setNormalized(1, v); }
    bool isDragging() const { return dragging_; }
    void StopMovement() { velocity = glm::vec2(0.0f); }

    int pointerEvents() const override { return InitializePotentialDrag | BeginDrag | Drag | EndDrag; }
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* view() const;
    void bounds(glm::vec2& contentMin, glm::vec2& contentMax, glm::vec2& viewMin, glm::vec2& viewMax) const;
    glm::vec2 outOfBounds(const glm::vec2& delta) const;
    float normalized(int axis) const;
    void setNormalized(int axis, float v);
    void setContentPosition(glm::vec2 p);
    void syncScrollbars();

    bool dragging_ = false;
    glm::vec2 pointerStart_{0.0f}, contentStart_{0.0f}, prevPosition_{0.0f};
    float barValue_[2] = {-1.0f, -1.0f};
};

} // namespace gs

GS_ENUM_NAMES(gs::ScrollMovementType, {"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2})
