/*
 * Runs a timed colour overlay as a small state machine. StartFade, FadeOut and FadeIn only load
 * the phase lengths and restart the clock at Delay, so a new call replaces a fade still under way.
 * Update advances the clock and turns it into level_, which populate multiplies into the alpha of
 * a rectangle as large as the screen.
 */
#include "platform/ui/ScreenFade.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Screen.h"

namespace gs {

GS_REGISTER_COMPONENT(ScreenFade)

void ScreenFade::Reflect(TypeBuilder<ScreenFade>& t) {
    t.field("fadeInTime", &ScreenFade::fadeInTime)
        .field("holdTime", &ScreenFade::holdTime)
        .field("fadeOutTime", &ScreenFade::fadeOutTime)
        .field("useUnscaledTime", &ScreenFade::useUnscaledTime)
        .method("StartFade", &ScreenFade::StartFade)
        .method("FadeOut", &ScreenFade::FadeOut)
        .method("FadeIn", &ScreenFade::FadeIn);
}

ScreenFade::ScreenFade() {
    color_ = {0.0f, 0.0f, 0.0f, 1.0f};
    raycastTarget = false;
}

void ScreenFade::StartFade(float delay) {
    delay_ = std::max(0.0f, delay);
    in_ = fadeInTime;
    hold_ = holdTime;
    out_ = fadeOutTime;
    stayAtEnd_ = false;
    t_ = 0.0f;
    phase_ = Phase::Delay;
}

void ScreenFade::FadeOut(float duration, float delay) {
    delay_ = std::max(0.0f, delay);
    in_ = std::max(0.0f, duration);
    hold_ = 0.0f;
    out_ = 0.0f;
    // Besides holding the colour at the end, this makes Update enter In even when `duration` is 0;
    // In is the phase that sets level_ to 1 and stops there.
    stayAtEnd_ = true;
    t_ = 0.0f;
    phase_ = Phase::Delay;
}

void ScreenFade::FadeIn(float duration, float delay) {
    delay_ = std::max(0.0f, delay);
    in_ = 0.0f;
    hold_ = 0.0f;
    out_ = std::max(0.0f, duration);
    stayAtEnd_ = false;
    t_ = 0.0f;
    // The colour shows in full already during `delay`; the other two calls leave level_ as it was
    // until their delay has passed.
    level_ = 1.0f;
    phase_ = Phase::Delay;
}

void ScreenFade::Update() {
    if (phase_ == Phase::Idle) return;
    float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    t_ += dt;
    // Several short phases may pass within one frame.
    for (int guard = 0; guard < 5; ++guard) {
        float len = phase_ == Phase::Delay ? delay_ : phase_ == Phase::In ? in_ : phase_ == Phase::Hold ? hold_ : out_;
        if (phase_ == Phase::In) level_ = len > 0 ? std::min(1.0f, t_ / len) : 1.0f;
        if (phase_ == Phase::Hold) level_ = 1.0f;
        if (phase_ == Phase::Out) level_ = len > 0 ? std::max(0.0f, 1.0f - t_ / len) : 0.0f;
        if (t_ < len) return;
        // Time left over counts towards the next phase. With no delay, in 0.25, hold 0.1 and a
        // step of 0.3, In finishes at level 1 and Hold begins with 0.05 already spent.
        t_ -= len;
        switch (phase_) {
            case Phase::Delay: phase_ = in_ > 0 || stayAtEnd_ ? Phase::In : (hold_ > 0 ? Phase::Hold : Phase::Out); break;
            case Phase::In:
                level_ = 1.0f;
                if (stayAtEnd_) {
                    phase_ = Phase::Idle;
                    return;
                }
                phase_ = Phase::Hold;
                break;
            case Phase::Hold: phase_ = Phase::Out; break;
            case Phase::Out:
                level_ = 0.0f;
                phase_ = Phase::Idle;
                return;
            case Phase::Idle: return;
        }
    }
}

void ScreenFade::populate(Draw2D& d, const glm::mat4&, float, float groupAlpha) {
    glm::vec4 c = drawColor(groupAlpha);
    c.a *= level_;
    if (c.a <= 0.0f) return;
    d.rect({0.0f, 0.0f, float(Screen::width()), float(Screen::height())}, c);
}

} // namespace gs
