/*
 * Keeps the frame size and DPI in process-wide variables; setSize raises each side to at least 1,
 * so 0x720 becomes 1x720.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace gs {
namespace {
int gWidth = 1280;
int gHeight = 720;
float gDpi = 96.0f;
} // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
void Screen::setSize(int width, int height) {
    gWidth = std::max(1, width);
    gHeight = std::max(1, height);
}
float Screen::dpi() { return gDpi; }
void Screen::dpi(float value) { gDpi = value; }

} // namespace gs
