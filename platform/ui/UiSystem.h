#pragma once
// The UI's frame work: layout of every canvas, cross-fades and button transitions, drawing
// (one batched 2D pass over the 3D view), ray casts, and the console's "click" and "text".

#include <glm/vec2.hpp>

#include <vector>

#include "platform/ui/PointerEventData.h"

namespace gs {

class Canvas;
class Draw2D;
class Scrollbar;

class UiSystem {
public:
    // Adds the frame hooks, the overlay and the console commands once.
    static void install();
    static void registerCommands();

    // Places every element of every canvas for the current screen size.
    static void layout();
    // Cross-fades, transitions, scroll bar handles.
    static void update(float scaledDt, float unscaledDt);
    static void draw(Draw2D& d);

    // Hits under a screen point, front to back; `only` limits them to one canvas.
    static void raycast(Canvas* only, const glm::vec2& screen, std::vector<RaycastResult>& out);

    static void add(Scrollbar* s);
    static void remove(Scrollbar* s);
};

} // namespace gs
