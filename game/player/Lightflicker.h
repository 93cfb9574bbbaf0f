#pragma once
// A light whose intensity wanders on Perlin noise between two bounds.

#include <functional>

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
    // Writes the intensity of the light on an object (the renderer installs it).
    inline static std::function<void(gs::GameObject*, float)> SetIntensityHook;

    // The intensity at a time, for the drawn noise offset.
    float intensityAt(float t) const;

    void Start() override;
    void Update() override;
};
