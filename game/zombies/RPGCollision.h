#pragma once
// The trigger volume of a rocket: any zombie it touches takes a killing blow.

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class RPGCollision : public gs::Behaviour {
    GS_COMPONENT(RPGCollision, gs::Behaviour)
public:
    void OnTriggerEnter(gs::Collider* other) override;
};
