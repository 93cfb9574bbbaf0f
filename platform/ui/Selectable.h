#pragma once
// Base of the widgets a finger can operate (buttons, scroll bars). It shows its state on its
// target graphic: a colour tint or a sprite swap for normal, pressed and disabled. A widget
// that is not interactable (or sits in a non-interactable canvas group) ignores fingers.

#include <glm/vec4.hpp>

#include <memory>

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"
#include "platform/ui/PointerHandler.h"

namespace gs {

class Graphic;

enum class SelectableTransition { None, ColorTint, SpriteSwap };

struct ColorBlock {
    GS_STRUCT(ColorBlock)
    glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    glm::vec4 selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

class Selectable : public Behaviour, public PointerHandler {
    GS_COMPONENT(Selectable, Behaviour)
public:
    bool interactable() const { return interactable_; }
    void interactable(bool v) { interactable_ = v; }
    // Interactable, enabled, and allowed by every enclosing canvas group.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic; // defaults to the Graphic on the same object
    std::shared_ptr<Sprite> pressedSprite, disabledSprite, highlightedSprite, selectedSprite;

    // Makes this the event system's selected object.
    void Select();

    int pointerEvents() const override { return Down | Up; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    // Applies the transition for the current state (the UI calls it every frame).
    void updateVisual(float dt);

    void Awake() override;
    void OnDisable() override;

protected:
    Selectable() = default;
    Graphic* graphic() const;

private:
    bool interactable_ = true;
    bool pressed_ = false;
    glm::vec4 currentTint_{1.0f};
    bool tintInit_ = false;
};

} // namespace gs

GS_ENUM_NAMES(gs::SelectableTransition, {"None", 0}, {"ColorTint", 1}, {"SpriteSwap", 2})
