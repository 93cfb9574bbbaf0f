#include "platform/render/Window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <map>

#include "platform/app/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Module.h"
#include "platform/core/World.h"
#include "platform/render/GlContext.h"
#include "platform/render/Screen.h"

namespace gs {
namespace {

// A null window means closed, and the public calls test for that. The flags keep their last values
// after close.
struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool offscreen = false;
    bool gles = false;
    std::map<SDL_FingerID, int> fingers; // SDL finger -> our finger id
};

// Created on first use, so it does not depend on the order in which other statics are initialised.
WindowState& ws() {
    static WindowState s;
    return s;
}

KeyCode keyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Escape; // the Android back button
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LALT: return KeyCode::LeftAlt;
        default: return KeyCode::None;
    }
}

// Window coordinates (points, y down) to frame pixels (y up).
glm::vec2 toPixels(float x, float y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(ws().window, &ww, &wh);
    // The two sizes differ on high-density displays. With a 400x300 window and an 800x600 frame,
    // the point (100, 50) becomes (200, 500).
    float sx = float(Screen::width()) / float(std::max(1, ww));
    float sy = float(Screen::height()) / float(std::max(1, wh));
    return {x * sx, float(Screen::height()) - y * sy};
}

bool tryContext(bool gles, int major, int minor) {
    WindowState& s = ws();
    // SDL reads these attributes when it creates the context, so they are set before each attempt.
    // A failed attempt leaves gles unchanged and the context null, ready for the next one.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) return false;
    s.gles = gles;
    return true;
}

} // namespace

bool Window::open(const WindowOptions& o, std::string* error) {
    WindowState& s = ws();
    if (s.window) return true;
    if (o.offscreen)
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    else if (!std::getenv("SDL_VIDEODRIVER")) {
        // Left unset, SDL tries Wayland first and logs an error on X11 desktops.
        if (std::getenv("DISPLAY"))
            setenv("SDL_VIDEODRIVER", "x11", 0);
        else if (std::getenv("WAYLAND_DISPLAY"))
            setenv("SDL_VIDEODRIVER", "wayland", 0);
    }
    // GS_GL=es asks for the phones' API first, to check the shaders as GLSL ES on a desktop;
    // GS_GL=es3 takes OpenGL ES 3.0 or nothing, so a run meant to stay within what every phone
    // has never quietly falls back to desktop GL. Mesa would offer ES 3.2 for a 3.0 request: it
    // is held to 3.0 (it reads this before its first context).
    const char* api = std::getenv("GS_GL");
    const bool esOnly = api && std::string(api) == "es3";
    const bool esFirst = esOnly || (api && std::string(api) == "es");
    if (esOnly) setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // touches arrive as fingers, not as a mouse
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    // Hold the GL library ourselves: SDL unloads it with the last GL window otherwise, and the
    // next context would load the driver afresh.
    static bool libraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)libraryHeld;
    SDL_GL_ResetAttributes();
    // Frames are drawn into the renderer's own target and only copied to the window: without a
    // display nothing is ever copied, so the window's own buffers are kept as small as they go.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, o.offscreen ? 0 : 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, o.offscreen ? 0 : 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.offscreen)
        flags |= SDL_WINDOW_HIDDEN;
    else
        flags |= SDL_WINDOW_RESIZABLE | (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    const int ww = o.offscreen ? 16 : o.width, wh = o.offscreen ? 16 : o.height;
    s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh, flags);
    if (!s.window) {
        if (error) *error = std::string("SDL window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    bool made = esOnly    ? tryContext(true, 3, 0)
                : esFirst ? (tryContext(true, 3, 0) || tryContext(false, 3, 3))
                          : (tryContext(false, 3, 3) || tryContext(true, 3, 0));
    if (!made) {
        if (error)
            *error =
                std::string(esOnly ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    if (!o.offscreen) SDL_GL_SetSwapInterval(1);
    s.offscreen = o.offscreen;
    gl::contextCreated(s.gles);
    glm::ivec2 d = drawableSize();
    if (o.offscreen) d = {o.width, o.height}; // the frame is drawn into our own target
    Screen::setSize(d.x, d.y);
    Log::info("render", std::string("GL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                            reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + (o.offscreen ? " (offscreen)" : ""));
    return true;
}

void Window::close() {
    WindowState& s = ws();
    if (s.context) {
        // Announced while the context still exists, before SDL deletes it.
        gl::contextDestroyed();
        SDL_GL_DeleteContext(s.context);
        s.context = nullptr;
    }
    if (s.window) {
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        // SDL's video stays up: shutting it down unloads the GL driver, and a context made
        // again later (tests, a renderer restart) would load it all over again.
    }
    // Fingers still down will not be matched to a later window's touches.
    s.fingers.clear();
}

bool Window::isOpen() { return ws().window != nullptr; }
bool Window::offscreen() { return ws().offscreen; }
bool Window::gles() { return ws().gles; }

glm::ivec2 Window::drawableSize() {
    // Stays 0x0 when no window is open.
    int w = 0, h = 0;
    if (ws().window) SDL_GL_GetDrawableSize(ws().window, &w, &h);
    return {w, h};
}

void Window::swap() {
    if (ws().window && !ws().offscreen) SDL_GL_SwapWindow(ws().window);
}

void Window::pumpEvents() {
    WindowState& s = ws();
    if (!s.window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: AppState::requestQuit(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    World::get().broadcastFocus(true);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    Input::CancelAll();
                    World::get().broadcastFocus(false);
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !s.offscreen) {
                    glm::ivec2 d = drawableSize();
                    Screen::setSize(d.x, d.y);
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                Input::CancelAll();
                World::get().broadcastPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND: World::get().broadcastPause(false); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (!e.key.repeat) Input::QueueKey(keyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                if (SDL_GetRelativeMouseMode())
                    Input::QueueMouseMotion({float(e.motion.xrel), -float(e.motion.yrel)});
                else
                    Input::QueueMouseMove(toPixels(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                        : e.button.button == SDL_BUTTON_RIGHT  ? 1
                        : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                               : -1;
                if (b < 0) break;
                Input::QueueMouseMove(toPixels(float(e.button.x), float(e.button.y)));
                Input::QueueMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                glm::vec2 p{e.tfinger.x * float(Screen::width()), (1.0f - e.tfinger.y) * float(Screen::height())};
                int id;
                auto it = s.fingers.find(e.tfinger.fingerId);
                if (it == s.fingers.end()) {
                    if (e.type != SDL_FINGERDOWN) break;
                    // The smallest free id; on desktop finger 0 stays the mouse's.
                    id = Input::GetMouseButton(0) ? 1 : 0;
                    for (bool taken = true; taken;) {
                        taken = false;
                        for (auto& [k, v] : s.fingers)
                            if (v == id) {
                                ++id;
                                taken = true;
                            }
                    }
                    s.fingers[e.tfinger.fingerId] = id;
                } else {
                    id = it->second;
                }
                TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                         : TouchPhase::Moved;
                Input::QueueTouch(id, ph, p);
                if (e.type == SDL_FINGERUP) s.fingers.erase(e.tfinger.fingerId);
                break;
            }
            default: break;
        }
    }
}

} // namespace gs
