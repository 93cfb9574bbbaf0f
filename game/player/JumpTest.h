#pragma once
// Sends the object's navigation agent to a point when first run.

#include <glm/vec3.hpp>

#include <functional>

#include "game/player/PlayerTypes.h"
#include "platform/core/Reflection.h"

class JumpTest : public gs::Behaviour {
    GS_COMPONENT(JumpTest, gs::Behaviour)
public:
    gs::Ref<gs::Transform> _tPos;
    // Where the agent was sent.
    glm::vec3 destination{0.f};
    // Sends the navigation agent on an object to a point (the navigation module installs it).
    inline static std::function<void(gs::GameObject*, const glm::vec3&)> SetDestinationHook;

    void Start() override;
};
