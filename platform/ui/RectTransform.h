#pragma once
// The layout rectangle of a UI element, relative to its parent's rectangle: anchors (parts of
// the parent, 0..1), the pivot (part of itself), the size beyond the anchors and the position
// of the pivot relative to the anchors' reference point. Scale and rotation are the object's
// Transform's, and so is the position: moving the Transform (a tween moving the object) moves
// the anchored position with it, and a change of the parent's size keeps the anchored position.
//
// Units are canvas units (pixels of the 1280 x 720 reference screen); world units under a
// canvas are screen pixels (origin lower-left, y up).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Reflection.h"

namespace gs {

class Canvas;

class RectTransform : public Component {
    GS_COMPONENT(RectTransform, Component)
public:
    enum class Axis { Horizontal, Vertical };

    glm::vec2 anchorMin() const { return anchorMin_; }
    void anchorMin(const glm::vec2& v);
    glm::vec2 anchorMax() const { return anchorMax_; }
    void anchorMax(const glm::vec2& v);
    glm::vec2 pivot() const { return pivot_; }
    void pivot(const glm::vec2& v);
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void sizeDelta(const glm::vec2& v) { sizeDelta_ = v; }
    glm::vec2 anchoredPosition() const;
    void anchoredPosition(const glm::vec2& v);
    glm::vec3 anchoredPosition3D() const;
    void anchoredPosition3D(const glm::vec3& v);

    // The rectangle in its own local space: x, y (lower-left corner relative to the pivot),
    // width, height.
    glm::vec4 rect() const;
    glm::vec2 size() const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Corners in world space (screen pixels under a canvas): lower-left, upper-left,
    // upper-right, lower-right.
    void GetWorldCorners(glm::vec3 out[4]) const;
    // The screen box around the corners: x, y, width, height.
    glm::vec4 screenRect() const;
    bool ContainsScreenPoint(const glm::vec2& screen) const;
    // The point in this rectangle's local space (relative to the pivot) under a screen point.
    glm::vec2 ScreenToLocal(const glm::vec2& screen) const;

    RectTransform* parentRect() const;
    // The canvas this element belongs to (the nearest one above it, itself included).
    Canvas* canvas() const;

    // Puts the Transform where the anchors say (layout pass; reads call it too).
    void sync() const;
    // A freshly built element is laid out at once, so that whatever moves its Transform before
    // the first layout pass (a move-from tween on a page still inactive) moves it from its
    // resting place and is not undone by that pass.
    void OnBuilt() override { sync(); }

    static RectTransform* of(const GameObject* g);
    // The element's RectTransform, added when missing (UI components need one).
    static RectTransform* ensure(GameObject* g);

private:
    glm::vec2 anchorRef() const;

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    mutable glm::vec2 anchored_{0.0f, 0.0f};
    mutable glm::vec2 ref_{0.0f, 0.0f};
    mutable glm::vec2 written_{0.0f, 0.0f};
    mutable bool placed_ = false;
};

} // namespace gs
