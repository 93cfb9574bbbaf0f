#pragma once
// Base of everything a canvas draws (images, raw images, texts, fades). Its colour is the
// element's own; CrossFadeAlpha and CrossFadeColor animate a separate multiplier (as the pain
// flash does), and button transitions tint through another, so neither overwrites the colour
// that game code set.

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Reflection.h"

namespace gs {

class Draw2D;
class RectTransform;
class Canvas;

class Graphic : public Behaviour {
    GS_COMPONENT(Graphic, Behaviour)
public:
    glm::vec4 color() const { return color_; }
    void color(const glm::vec4& c) { color_ = c; }
    bool raycastTarget = true;

    // Fades the drawn alpha (not the colour) to `alpha` over `duration` seconds, of scaled
    // game time unless ignoreTimeScale. A duration of 0 applies at once.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    void CrossFadeColor(const glm::vec4& target, float duration, bool ignoreTimeScale, bool useAlpha);
    // The multiplier the cross-fades have reached.
    glm::vec4 fadeColor() const { return fade_; }
    void tint(const glm::vec4& t) { tint_ = t; }
    glm::vec4 tint() const { return tint_; }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // What the canvas draws: colour x cross-fade x tint x the alpha of enclosing canvas groups.
    glm::vec4 drawColor(float groupAlpha) const;

    // Adds the element's geometry. `toScreen` maps local space to screen pixels; `scale` is
    // the canvas scale (canvas units to pixels).
    virtual void populate(Draw2D& d, const glm::mat4& toScreen, float scale, float groupAlpha) = 0;
    // True when a screen point hits the element (its rectangle, by default).
    virtual bool Raycast(const glm::vec2& screen) const;

    // Advances the cross-fades (the UI calls it every frame).
    void updateFade(float scaledDt, float unscaledDt);

    void Awake() override;

protected:
    Graphic() = default;
    glm::vec4 color_{1.0f, 1.0f, 1.0f, 1.0f};

private:
    glm::vec4 fade_{1.0f};
    glm::vec4 fadeFrom_{1.0f}, fadeTo_{1.0f};
    float fadeTime_ = 0.0f, fadeDuration_ = 0.0f;
    bool fading_ = false, fadeUnscaled_ = false;
    glm::vec4 tint_{1.0f};
};

} // namespace gs
