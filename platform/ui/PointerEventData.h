#pragma once
// What UI handlers learn about a finger (or the mouse): where it is, how it moved, where it
// went down, and what it pressed and drags. Also the result of a UI ray cast.

#include <glm/vec2.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace gs {

class EventSystem;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int depth = 0;        // draw order within its canvas (higher is in front)
    int sortingOrder = 0; // of its canvas
    int index = 0;        // position in the result list
    glm::vec2 screenPosition{0.0f};
    bool isValid() const { return gameObject != nullptr; }
};

struct PointerEventData {
    PointerEventData() = default;
    explicit PointerEventData(EventSystem* system) : eventSystem(system) {}

    EventSystem* eventSystem = nullptr;
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    Ref<GameObject> pointerPress;    // the object that took the press (or will take the click)
    Ref<GameObject> rawPointerPress; // the object under the finger when it went down
    Ref<GameObject> pointerDrag;
    Ref<GameObject> pointerEnter;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    bool used = false;
    void Use() { used = true; }
};

} // namespace gs
