/*
 * Each frame samples noise at the current time and writes the result to the light on the same
 * object, if there is one. Start draws the offset that sets this light's pattern.
 */
#include "game/player/Lightflicker.h"

#include "platform/render/Light.h"

#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

GS_REGISTER_COMPONENT(Lightflicker)

void Lightflicker::Reflect(gs::TypeBuilder<Lightflicker>& t) {
    t.field("minFlickerIntensity", &Lightflicker::minFlickerIntensity)
        .field("maxFlickerIntensity", &Lightflicker::maxFlickerIntensity)
        .field("randomintensity", &Lightflicker::randomintensity)
        .field("intensity", &Lightflicker::intensity);
}

float Lightflicker::intensityAt(float t) const {
    // The noise value is the blend factor: with bounds 0.5 and 2.5, noise of 0.5 gives 1.5.
    return gs::Mathf::Lerp(minFlickerIntensity, maxFlickerIntensity, gs::Mathf::PerlinNoise(randomintensity, t));
}

// Drawn once and then kept, so lights sharing the same clock can still flicker differently.
void Lightflicker::Start() { randomintensity = gs::Random::Range(0.f, 6.f); }

void Lightflicker::Update() {
    intensity = intensityAt(gs::Time::realtimeSinceStartup());
    if (auto* light = GetComponent<gs::Light>()) light->intensity = intensity;
}
