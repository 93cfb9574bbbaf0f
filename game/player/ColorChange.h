#pragma once
// A tap on the object repaints a character's material and switches its light.

#include <glm/vec4.hpp>

#include <string>

#include "game/player/PlayerTypes.h"
#include "platform/core/Reflection.h"

class ColorChange : public gs::Behaviour {
    GS_COMPONENT(ColorChange, gs::Behaviour)
public:
    std::string ColorTexture;
    gs::Ref<gs::GameObject> ColorMaterial; // object whose renderer's material is repainted
    gs::Ref<gs::GameObject> CharLight;
    std::string TextureIlum, TextureNoilum;
    bool SetLightOn = true;
    glm::vec4 LightColor{1.f};

    void OnMouseUpAsButton();
};
