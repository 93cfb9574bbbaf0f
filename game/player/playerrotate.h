#pragma once
// Body yaw of the movement model; aiming itself belongs to the touch camera.

#include "platform/core/Reflection.h"

class playerrotate : public gs::Behaviour {
    GS_COMPONENT(playerrotate, gs::Behaviour)
public:
    float sensitivityX = 6.f;
    float aimSens = 2.f;
    float normalSens = 6.f;
    float rotationX = 0.f;
    float speed = 1.f;
    float smooth = 0.5f;

    void Update() override;
};
