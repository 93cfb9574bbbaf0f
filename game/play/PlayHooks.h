#pragma once
// Where the play scene reaches subsystems that come later (sounds). Each hook is empty until its subsystem sets it, so the
// play scene runs on its own; the owners of those subsystems assign them at start-up.

#include <functional>
#include <string>

struct PlayHooks {
    // Sounds by what the play scene asks for; the sound manager maps them to its clips.
    inline static std::function<void()> StopUpgradeMusicAndStartAmbience;
    inline static std::function<void()> StopFirstAmbience;
    inline static std::function<void()> StopAllSoundsAndPlayMenuMusic;
    inline static std::function<void()> PlayPopUpSound;
    inline static std::function<void()> PlayRandomZombieIdleSound;

    static void clear() {
        StopUpgradeMusicAndStartAmbience = nullptr; StopFirstAmbience = nullptr;
        StopAllSoundsAndPlayMenuMusic = nullptr; PlayPopUpSound = nullptr; PlayRandomZombieIdleSound = nullptr;
    }
};
