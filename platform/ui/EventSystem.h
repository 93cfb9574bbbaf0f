#pragma once
// Sends fingers to the UI: each frame, after input, every touch is ray cast against the
// canvases; the press goes to the first element at or above the hit that takes pointer down
// (or a click), drags go to the first that takes drags once the finger has moved more than
// pixelDragThreshold (a drag that starts elsewhere cancels the press, so a swipe across a
// button does not click it), and a release over the pressed element clicks it.
//
// The selected object is the last selectable pressed (or clicked by the console).

#include <glm/vec2.hpp>

#include <vector>

#include "platform/core/Reflection.h"
#include "platform/ui/PointerEventData.h"

namespace gs {

class EventSystem : public Behaviour {
    GS_COMPONENT(EventSystem, Behaviour)
public:
    ~EventSystem() override;

    int pixelDragThreshold = 10;

    // The live event system (the first enabled one), or null when the scene has none. Fingers
    // reach the UI either way.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected(); }
    void SetSelectedGameObject(GameObject* g) { SetSelected(g); }
    static GameObject* selected();
    static void SetSelected(GameObject* g);

    // Elements under a screen point, front to back.
    static std::vector<RaycastResult> RaycastAll(const glm::vec2& screen);
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    // True when a finger (any, with -1) is over a UI element.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // The frame's pointer work (the Input phase runs it).
    static void Process();
    // Drops every finger's state (tests, scene changes).
    static void ResetPointers();

    void OnEnable() override;
    void OnDisable() override;

private:
    void selectRef(Ref<GameObject> g) { SetSelected(g.get()); }
};

} // namespace gs
