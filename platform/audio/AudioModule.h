#pragma once
// Starts the sound output with the app and drives it once per frame.
//
// Headless and scripted runs mix through the loopback device, so what they hear follows the
// game clock sample for sample; a normal run opens the sound device. Either way a machine with
// no usable output runs silent after one log line, with sources still timed on the game clock.
// `--audio silent|device|loopback` overrides the choice.

#include "platform/audio/AudioSystem.h"
#include "platform/core/Module.h"

namespace gs {

class AudioModule : public Module {
public:
    const char* name() const override { return "audio"; }
    int order() const override { return 200; }
    bool start(const AppConfig& config) override;
    void stop() override;

    static AudioMode modeFor(const AppConfig& config);

    // Once per frame, after the frame's destruction and scene switches: the ear and the 3D
    // sources follow their objects, then the mix advances by the frame's unscaled time (sound
    // plays on while the game is paused). Adding it twice keeps one.
    static void installFrameHook();
    static void removeFrameHook();
    // What the hook does, for tests that step sound without a world frame.
    static void frame(float unscaledDt);
    // After a scene change: what the scene that went played stays out of memory until something
    // plays it again. Music that lasts across scenes (held by a manager that outlives them) is
    // mostly stopped by the new scene's start-up, so the output looks again two frames later;
    // otherwise the menu's music would sit in memory through a whole level.
    static void sceneLoaded();
};

} // namespace gs
