#pragma once
// A tap speeds a rotator up by 5 degrees per second, or slows it down.

#include "game/player/ObjectRotator.h"

class ChangeRotate : public gs::Behaviour {
    GS_COMPONENT(ChangeRotate, gs::Behaviour)
public:
    gs::Ref<ObjectRotator> RotateObject;
    bool Substract = false;

    void OnMouseUpAsButton();
};
