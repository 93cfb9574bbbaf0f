#pragma once
// Sends the object's navigation agent to a point when first run.

#include "game/player/PlayerTypes.h"
#include "platform/core/Reflection.h"

class JumpTest : public gs::Behaviour {
    GS_COMPONENT(JumpTest, gs::Behaviour)
public:
    gs::Ref<gs::Transform> _tPos;

    void Start() override;
};
