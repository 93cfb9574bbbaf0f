#pragma once
// Carries the player to the next wave's spot between waves and starts that wave on arrival.

#include "platform/core/Reflection.h"

class PlayerMovement : public gs::Behaviour {
    GS_COMPONENT(PlayerMovement, gs::Behaviour)
public:
    bool _canMove = false;
    float _fSpeed = 5.0f;

    void Update() override;
    void Set_MovementPropeties(bool status);
};
