#pragma once
// The root of a screen's UI. Its rectangle is the screen, measured in canvas units that scale
// from the reference resolution (1280 x 720): the scale blends the width and height ratios
// (matchWidthOrHeight 0 follows the width, 1 the height) on a log scale, as the big engines do.
// Canvases draw over the 3D view in order of sortingOrder; within a canvas, children draw after
// (over) their parents and later siblings over earlier ones.

#include <glm/vec2.hpp>

#include <vector>

#include "platform/core/Reflection.h"

namespace gs {

class Canvas : public Behaviour {
    GS_COMPONENT(Canvas, Behaviour)
public:
    ~Canvas() override;

    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    bool scaleWithScreenSize = true;
    float constantScaleFactor = 1.0f; // used when not scaling with the screen
    int sortingOrder = 0;

    float scaleFactor() const;
    glm::vec2 size() const; // in canvas units
    bool isRootCanvas() const;
    Canvas* rootCanvas();

    // Places the canvas on the screen (root canvases only).
    void layout();

    // Enabled root canvases, lowest sortingOrder first (then in creation order).
    static std::vector<Canvas*> rootCanvases();

    void Awake() override;
    // Its rectangle must exist before the elements below it take their first layout.
    void OnBuilt() override { Awake(); }
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace gs
