#pragma once
// Recoil camera of the movement model: gathers recoil, which the view does not show.

#include "platform/core/Reflection.h"

class camerarotate : public gs::Behaviour {
    GS_COMPONENT(camerarotate, gs::Behaviour)
public:
    float sensitivityY = 6.f;
    float minimumY = -70.f, maximumY = 70.f;
    float rotationY = 0.f;
    float aimSens = 2.f, normalSens = 6.f;
    float speed = 1.f, smooth = 0.5f;

    void dorecoil(float recoil);
};
