#pragma once
// The SDL window and its GL context. A visible window is resizable and high-DPI aware (sizes
// are drawable pixels); `offscreen` makes a context without any display (SDL's offscreen video
// driver, EGL underneath) for tests and screenshots on a headless machine.
//
// Desktop asks for OpenGL 3.3 core and falls back to OpenGL ES 3.0 (phones); GS_GL=es in the
// environment asks for ES first.

#include <glm/vec2.hpp>

#include <string>

namespace gs {

struct WindowOptions {
    std::string title = "Graveshift";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool offscreen = false;
};

class Window {
public:
    // False with a reason when SDL's video or a GL context cannot be had.
    static bool open(const WindowOptions& options, std::string* error = nullptr);
    static void close();
    static bool isOpen();
    static bool offscreen();
    static bool gles();

    static glm::ivec2 drawableSize();
    static void swap();

    // Reads SDL events into Input (keys, mouse as finger 0, real touches), the screen size,
    // window close (quit), focus and background (pause) notifications.
    static void pumpEvents();
};

} // namespace gs
