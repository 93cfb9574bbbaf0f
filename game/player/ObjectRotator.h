#pragma once
// Turns the own object around a target's position about the up axis.

#include "platform/core/Reflection.h"

class ObjectRotator : public gs::Behaviour {
    GS_COMPONENT(ObjectRotator, gs::Behaviour)
public:
    gs::Ref<gs::Transform> target;
    float RotationFactor = 10.f; // degrees per second

    void Update() override;
};
