#pragma once
// Sounds the zombies ask for. Each hook is empty until the sound manager sets it, so zombies
// run (silently) in scenes and tests without one.

#include <functional>

struct ZombieHooks {
    // One of the zombie hurt sounds, chosen at random; a playing one restarts.
    inline static std::function<void()> PlayRandomZombieHurtSound;
    // The thud of a body hitting the ground.
    inline static std::function<void()> PlayZombieBodyFallSound;

    static void clear() {
        PlayRandomZombieHurtSound = nullptr;
        PlayZombieBodyFallSound = nullptr;
    }
};
