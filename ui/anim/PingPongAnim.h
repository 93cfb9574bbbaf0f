#pragma once
// A pulsing button: every time it is enabled, after `delay` seconds its scale swings between
// where it is and `ScaleVal` at speed `AnimSpeed`, without end. Disabling it does nothing of its
// own; enabling it again while the pulse still runs keeps that pulse.

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class PingPongAnim : public gs::Behaviour {
    GS_COMPONENT(PingPongAnim, gs::Behaviour)
public:
    float AnimSpeed = 1.0f;
    float ScaleVal = 1.1f;
    float delay = 0.0f;

    void OnEnable() override;
};
