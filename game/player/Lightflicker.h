#pragma once
// A light whose intensity wanders on Perlin noise between two bounds.

#include "game/player/PlayerTypes.h"
#include "platform/core/Reflection.h"

class Lightflicker : public gs::Behaviour {
    GS_COMPONENT(Lightflicker, gs::Behaviour)
public:
    float minFlickerIntensity = 0.5f;
    float maxFlickerIntensity = 2.5f;
    float randomintensity = 0.f;
    // Intensity last given to the light.
    float intensity = 0.f;

    // The intensity at a time, for the drawn noise offset.
    float intensityAt(float t) const;

    void Start() override;
    void Update() override;
};
