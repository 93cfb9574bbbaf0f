#pragma once
// Quitting and keeping the screen awake, as the game asks for them.

namespace gs {

class AppControl {
public:
    // Asks the main loop to end after the current frame (AppState's quit request).
    static void quit();

    // Keeps the screen from dimming or sleeping while the game runs (on desktop: the screen
    // saver is held off while a window exists).
    static void setKeepAwake(bool on);
    static bool keepAwake();
};

} // namespace gs
