#pragma once
// What the player presses and touches, read by game code once per frame the way the big engines
// expose it: named axes and buttons from the key map (content/config/input.json), keys, the
// mouse and touches with phases.
//
// Screen positions are pixels of the drawn frame with the origin at the LOWER-left corner and
// y up (a drag upwards has a positive y movement). On desktop the mouse is finger 0.
//
// The state changes only at the start of a frame (the Input phase): SDL events, the on-screen
// joystick and the automation console all queue into it. Each press, release, touch start and
// touch end is seen for at least one frame: when a queued event would undo a change made in the
// same frame (a key pressed and released between two frames), the rest of the queue waits for
// the next frame. Nothing here needs a window, so console-driven runs work headless.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f}; // movement since the previous frame, pixels
    float deltaTime = 0.0f;        // seconds since the touch last moved
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

// Key codes with the big engines' numbering, so key names and numbers read the same.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Insert = 277,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
    Mouse0 = 323,
    Mouse1 = 324,
    Mouse2 = 325,
};

class Input {
public:
    // ---- game code ----
    // Smoothed value of a named axis (-1..1 for keys; mouse axes are movement x sensitivity).
    // A named button reads 1 while held. Unknown names log once and read 0.
    static float GetAxis(std::string_view name);
    // Without smoothing: -1, 0 or 1 from keys, plus what the joystick and the console hold.
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By name: "a", "z", "space", "escape", "left shift", "up", "mouse 0" ...
    static bool GetKey(std::string_view keyName);
    static bool GetKeyDown(std::string_view keyName);
    static bool GetKeyUp(std::string_view keyName);
    static bool anyKey();
    static bool anyKeyDown();

    // The back key: Escape on desktop, the back button on Android.
    static bool backKeyDown() { return GetKeyDown(KeyCode::Escape); }

    static glm::vec3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static int touchCount();
    static Touch GetTouch(int index); // index into the current touches; out of range gives a default
    static const std::vector<Touch>& touches();
    static bool multiTouchEnabled();
    static void multiTouchEnabled(bool on);

    // ---- platform side ----
    // Sets the virtual value of an axis (the on-screen joystick); 0 releases it.
    static void SetVirtualAxis(std::string_view name, float value);
    // The console's "axis NAME VALUE": held until set again.
    static void HoldAxis(std::string_view name, float value);

    static void QueueKey(KeyCode key, bool down);
    // A named button pressed or released without a key (console "key down Fire1").
    static void QueueButton(std::string_view name, bool down);
    static void QueueTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    static void QueueMouseMove(glm::vec2 position); // absolute; movement feeds "Mouse X"/"Mouse Y"
    static void QueueMouseMotion(glm::vec2 delta);  // relative mouse mode
    static void QueueMouseButton(int button, bool down);

    // Applies queued events and advances phases and smoothing; the Input phase calls it.
    static void BeginFrame(float unscaledDt);

    // Adds the Input-phase hook and the console commands once (idempotent).
    static void Install();
    static void RegisterCommands();

    // The window lost focus: at the next frame every held key and button is released and every
    // touch is cancelled, so nothing stays stuck down while the player is away.
    static void CancelAll();

    // Drops every key, touch, held axis and queued event at once (tests).
    static void Reset();

    // Loads the key map; a missing or broken file logs and keeps the built-in map.
    static bool LoadKeyMap(const std::filesystem::path& file);
    static bool LoadKeyMapText(std::string_view json, std::string_view what);
    static std::vector<std::string> axisNames();
    static bool hasAxis(std::string_view name);

    static KeyCode KeyFromName(std::string_view name); // None when unknown; any case
    static std::string KeyName(KeyCode key);
};

} // namespace gs
