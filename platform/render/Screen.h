#pragma once
// The size of the drawn frame in pixels. The window sets it (drawable size, so high-DPI screens
// count real pixels); without a window it is the configured size, so UI layout and input work
// the same in headless runs.

namespace gs {

class Screen {
public:
    static int width();
    static int height();
    static void setSize(int width, int height);
    static float dpi();
    static void dpi(float value);
};

} // namespace gs
