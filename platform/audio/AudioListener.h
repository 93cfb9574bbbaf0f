#pragma once
// The ears of the scene: where 3D voices are heard from, and the master volume that the sound
// switch of the settings page turns to 0 or 1 to silence every voice at once.

#include <glm/vec3.hpp>

namespace gs {

class AudioListener {
public:
    // Master volume, clamped to [0, 1]. Kept across output changes.
    static float volume();
    static void setVolume(float volume);

    // Position and orientation in world space (left-handed, Y up, +Z forward).
    static void setPose(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);
    static glm::vec3 position();
    static glm::vec3 forward();
    static glm::vec3 up();

    // Pushes the stored state to a newly opened output (called by AudioSystem::open).
    static void apply();
};

} // namespace gs
