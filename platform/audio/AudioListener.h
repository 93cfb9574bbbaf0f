#pragma once
// The ears of the scene: where 3D voices are heard from, and the master volume that the sound
// switch of the settings page turns to 0 or 1 to silence every voice at once.
//
// As a component it sits on the camera the player hears through; the most recently enabled
// one is heard. Without any, the object tagged "MainCamera" is the ear, so scenes made before
// they carried a listener still place their sounds. The static state below is the ear itself
// and can be set directly (tests, tools).

#include <glm/vec3.hpp>

#include "platform/core/Reflection.h"

namespace gs {

class AudioListener : public Behaviour {
    GS_COMPONENT(AudioListener, Behaviour)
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

    // The listener component heard from, or null when none is enabled.
    static AudioListener* current();
    // Moves the ear to the current listener's (or the main camera's) transform when it moved.
    // The audio frame hook calls it once per frame, before the sources and the mix.
    static void follow();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace gs
