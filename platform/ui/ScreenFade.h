#pragma once
// A full-screen colour that fades: the black dip between waves and the red blood flash when the
// player is hit. StartFade(delay) waits `delay`, rises to the colour's alpha over fadeInTime,
// holds for holdTime and clears over fadeOutTime; FadeOut and FadeIn go to the colour and back
// to clear and stay there. It covers the whole screen whatever its rectangle, in its canvas's
// draw order, and does not catch touches.

#include <glm/vec4.hpp>

#include "platform/ui/Graphic.h"

namespace gs {

class ScreenFade : public Graphic {
    GS_COMPONENT(ScreenFade, Graphic)
public:
    ScreenFade();

    float fadeInTime = 0.25f;
    float holdTime = 0.1f;
    float fadeOutTime = 0.5f;
    bool useUnscaledTime = false;

    void StartFade(float delay);
    // To the colour over `duration` after `delay`, and stay.
    void FadeOut(float duration, float delay);
    // From the colour to clear over `duration` after `delay`.
    void FadeIn(float duration, float delay);

    // How much of the colour shows now (0..1).
    float level() const { return level_; }
    bool isFading() const { return phase_ != Phase::Idle; }

    void Update() override;
    void populate(Draw2D& d, const glm::mat4& toScreen, float scale, float groupAlpha) override;
    bool Raycast(const glm::vec2&) const override { return false; }

private:
    enum class Phase { Idle, Delay, In, Hold, Out };
    Phase phase_ = Phase::Idle;
    float t_ = 0.0f, delay_ = 0.0f;
    float in_ = 0.0f, hold_ = 0.0f, out_ = 0.0f;
    bool stayAtEnd_ = false;
    float level_ = 0.0f;
};

} // namespace gs
