/*
 * Keeps the pressed state of a widget and shows it on a target graphic. Pointer calls only set or
 * clear a flag; updateVisual reads that flag together with IsInteractable and picks a tint or a
 * sprite, with disabled winning over pressed. Disabling the widget resets the flag and the tint,
 * so it starts afresh when it is used again.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"

namespace gs {

GS_REGISTER_STRUCT(ColorBlock)
GS_REGISTER_COMPONENT(Selectable)

void ColorBlock::Reflect(TypeBuilder<ColorBlock>& t) {
    t.field("normalColor", &ColorBlock::normalColor)
        .field("highlightedColor", &ColorBlock::highlightedColor)
        .field("pressedColor", &ColorBlock::pressedColor)
        .field("selectedColor", &ColorBlock::selectedColor)
        .field("disabledColor", &ColorBlock::disabledColor)
        .field("colorMultiplier", &ColorBlock::colorMultiplier)
        .field("fadeDuration", &ColorBlock::fadeDuration);
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.property("interactable", static_cast<bool (Selectable::*)() const>(&Selectable::interactable),
               static_cast<void (Selectable::*)(bool)>(&Selectable::interactable))
        .field("transition", &Selectable::transition)
        .field("colors", &Selectable::colors)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("pressedSprite", &Selectable::pressedSprite)
        .field("disabledSprite", &Selectable::disabledSprite)
        .field("highlightedSprite", &Selectable::highlightedSprite)
        .field("selectedSprite", &Selectable::selectedSprite)
        .method("Select", &Selectable::Select);
}

void Selectable::Awake() {
    // A graphic that is already assigned is kept.
    if (!targetGraphic) targetGraphic.reset(gameObject()->GetComponent<Graphic>());
}

Graphic* Selectable::graphic() const { return targetGraphic.get(); }

bool Selectable::IsInteractable() const {
    return interactable_ && enabled() && gameObject()->activeInHierarchy() && CanvasGroup::interactableOf(gameObject());
}

void Selectable::Select() { EventSystem::SetSelected(gameObject()); }

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
}

// Clears without asking IsInteractable, so a widget that became unusable during the press doesn't
// stay pressed.
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Selectable::OnDisable() {
    pressed_ = false;
    if (Graphic* g = graphic()) g->tint(glm::vec4(1.0f));
    // Makes the next updateVisual take its colour at once instead of fading from the old one.
    tintInit_ = false;
}

void Selectable::updateVisual(float dt) {
    Graphic* g = graphic();
    if (!g) return;
    bool usable = IsInteractable();
    if (transition == SelectableTransition::ColorTint) {
        glm::vec4 want = !usable ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
        // The multiplier scales alpha as well as the colour channels.
        want *= colors.colorMultiplier;
        // The first update has no earlier colour to fade from, and a fade time of zero must not
        // reach the division below.
        if (!tintInit_ || colors.fadeDuration <= 0.0f) {
            currentTint_ = want;
            tintInit_ = true;
        } else {
            // A share of the remaining distance, so the fade slows as it nears its goal. With dt
            // 0.016 and a fade of 0.1, k is 0.16: going from 1.0 to 0.784, the first step lands
            // near 0.965. The clamp keeps a long frame from overshooting.
            float k = std::clamp(dt / colors.fadeDuration, 0.0f, 1.0f);
            currentTint_ += (want - currentTint_) * k;
        }
        g->tint(currentTint_);
    } else if (transition == SelectableTransition::SpriteSwap) {
        // Removes a tint that may remain from ColorTint, as the transition can be changed while
        // running.
        g->tint(glm::vec4(1.0f));
        if (auto* img = dynamic_cast<Image*>(g)) {
            // In the normal state a null override is passed on.
            std::shared_ptr<Sprite> s = !usable ? disabledSprite : pressed_ ? pressedSprite : nullptr;
            img->overrideSprite(s);
        }
    } else {
        g->tint(glm::vec4(1.0f));
    }
}

} // namespace gs
