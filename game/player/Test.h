/*
 * Holds the tuning values and running mouse state of a look control; Start fills the base
 * directions, and Update turns them by the accumulated movement.
 */
#pragma once
// Smoothed mouse look for desktop testing.

#include <glm/vec2.hpp>

#include "platform/core/Reflection.h"

class Test : public gs::Behaviour {
    GS_COMPONENT(Test, gs::Behaviour)
public:
    glm::vec2 clampInDegrees{360.f, 180.f};
    glm::vec2 sensitivity{2.f, 2.f};
    glm::vec2 smoothing{3.f, 3.f};
    bool cursorVisible = false;
    gs::Ref<gs::GameObject> characterBody;
    glm::vec2 targetDirection{0.f}, targetCharacterDirection{0.f};
    glm::vec2 _mouseAbsolute{0.f}, _smoothMouse{0.f};

    void Start() override;
    void Update() override;
};
