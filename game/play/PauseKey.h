#pragma once
// On a desktop the P key does what the HUD's pause button does, and P again resumes.

#include "platform/core/Reflection.h"

class PauseKey : public gs::Behaviour {
    GS_COMPONENT(PauseKey, gs::Behaviour)
public:
    void Update() override;
};
