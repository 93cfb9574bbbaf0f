/*
 * Supplies what drawn elements share: a rectangle, the nearest canvas, a cross-fade and the final
 * colour. Starting a cross-fade records its two ends, updateFade then moves fade_ between them,
 * and drawColor multiplies the result in at draw time.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace gs {

GS_REGISTER_COMPONENT(Graphic)

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.property("color", static_cast<glm::vec4 (Graphic::*)() const>(&Graphic::color),
               static_cast<void (Graphic::*)(const glm::vec4&)>(&Graphic::color))
        .field("raycastTarget", &Graphic::raycastTarget)
        .method("CrossFadeAlpha", &Graphic::CrossFadeAlpha);
}

void Graphic::Awake() { RectTransform::ensure(gameObject()); }

RectTransform* Graphic::rectTransform() const { return RectTransform::of(gameObject()); }

Canvas* Graphic::canvas() const {
    // The search starts at the object itself, so the nearest canvas is returned, which may be a
    // nested one rather than the root.
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // The new fade starts from the current multiplier, so interrupting another fade causes no
    // jump. Red, green and blue stay where that fade had brought them.
    glm::vec4 target = fade_;
    target.a = alpha;
    fadeFrom_ = fade_;
    fadeTo_ = target;
    fadeDuration_ = duration;
    fadeTime_ = 0.0f;
    fadeUnscaled_ = ignoreTimeScale;
    // A duration of zero or less applies the target at once and leaves fading_ false, so
    // updateFade never divides by zero.
    fading_ = duration > 0.0f;
    if (!fading_) fade_ = target;
}

void Graphic::CrossFadeColor(const glm::vec4& target, float duration, bool ignoreTimeScale, bool useAlpha) {
    glm::vec4 t = target;
    if (!useAlpha) t.a = fade_.a;
    fadeFrom_ = fade_;
    fadeTo_ = t;
    fadeDuration_ = duration;
    fadeTime_ = 0.0f;
    fadeUnscaled_ = ignoreTimeScale;
    fading_ = duration > 0.0f;
    if (!fading_) fade_ = t;
}

void Graphic::updateFade(float scaledDt, float unscaledDt) {
    if (!fading_) return;
    fadeTime_ += fadeUnscaled_ ? unscaledDt : scaledDt;
    float k = std::clamp(fadeTime_ / fadeDuration_, 0.0f, 1.0f);
    // Linear: from 1 to 0 over 0.5 seconds, 0.125 seconds give k = 0.25 and a value of 0.75.
    fade_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * k;
    if (k >= 1.0f) fading_ = false;
}

glm::vec4 Graphic::drawColor(float groupAlpha) const {
    glm::vec4 c = color_ * fade_ * tint_;
    c.a *= groupAlpha;
    return c;
}

bool Graphic::Raycast(const glm::vec2& screen) const {
    RectTransform* r = rectTransform();
    return r && r->ContainsScreenPoint(screen);
}

} // namespace gs
