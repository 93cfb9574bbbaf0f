#pragma once
// Sends the object's navigation agent to a point when first run.

#include <glm/vec3.hpp>

#include "game/player/PlayerTypes.h"
#include "platform/core/Reflection.h"

class JumpTest : public gs::Behaviour {
    GS_COMPONENT(JumpTest, gs::Behaviour)
public:
    gs::Ref<gs::Transform> _tPos;
    // Where the agent was sent.
    glm::vec3 destination{0.f};

    void Start() override;
};
