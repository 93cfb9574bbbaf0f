#pragma once
// Subsystems that need starting (window and renderer, sound, physics, downloads) register a
// Module. The app starts them in order after reading the command line and stops them in
// reverse order.

#include <cstdint>
#include <string>
#include <vector>

namespace gs {

struct AppConfig {
    bool headless = false;  // no window, no GL context, no sound device
    bool offscreen = false; // render without a display (screenshots on a headless machine)
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    std::uint64_t seed = 1;
    double fixedFrameTime = 0.0; // > 0: every frame advances exactly this much
    std::string dataDir;
    std::string script;             // file or "-" for standard input
    std::string scene;              // first scene to load
    std::vector<std::string> extra; // options the app does not know, for modules to read
};

class Module {
public:
    virtual ~Module() = default;
    virtual const char* name() const = 0;
    // Lower starts first: 0 store/io, 100 window and renderer, 200 sound, 300 physics ...
    virtual int order() const { return 500; }
    virtual bool start(const AppConfig& config) = 0;
    virtual void stop() {}
};

class Modules {
public:
    static void add(Module* module);   // modules live for the whole program
    static std::vector<Module*> all(); // sorted by order
};

// Whether the game asked to end (quit button, window closed, console "quit").
class AppState {
public:
    static void requestQuit();
    static bool quitRequested();
    static void clearQuit();
    static const AppConfig& config();
    static void setConfig(const AppConfig& config);
};

} // namespace gs
