#pragma once
// A glow that blinks on a picture: on 1 s after start and then every 3 s, off 1.55 s later.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

class HeroGlow : public gs::Behaviour {
    GS_COMPONENT(HeroGlow, gs::Behaviour)
public:
    gs::Ref<gs::GameObject> heroMaskImg;

    void Start() override;
    void GlowOn();
    void GlowOff();

    static constexpr float kFirstGlow = 1.0f;
    static constexpr float kEvery = 3.0f;
    static constexpr float kGlowFor = 1.55f;
};
