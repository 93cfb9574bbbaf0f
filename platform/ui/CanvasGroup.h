#pragma once
// Fades, locks or lets clicks through a whole branch of the UI at once.

#include "platform/core/Reflection.h"

namespace gs {

class CanvasGroup : public Behaviour {
    GS_COMPONENT(CanvasGroup, Behaviour)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Combined over the object and its parents (up to a group that ignores its parents).
    static float alphaOf(const GameObject* g);
    static bool interactableOf(const GameObject* g);
    static bool blocksRaycastsOf(const GameObject* g);
};

} // namespace gs
