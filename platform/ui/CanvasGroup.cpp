/*
 * Combines the groups on an object and its ancestors into one alpha or one yes/no answer. The
 * three queries share walk, which climbs from the object towards the root and hands enabled groups
 * to a callback.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace gs {

GS_REGISTER_COMPONENT(CanvasGroup)

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
template <class F>
void walk(const GameObject* g, F&& f) {
    for (const GameObject* o = g; o; o = o->parentObject()) {
        auto* cg = o->GetComponent<CanvasGroup>();
        if (cg && cg->enabled()) {
            // A false result ends the climb early, since one refusal settles a yes/no query. A
            // group that ignores its parents is applied itself before the climb stops.
            if (!f(*cg)) return;
            if (cg->ignoreParentGroups) return;
        }
    }
}
} // namespace

float CanvasGroup::alphaOf(const GameObject* g) {
    float a = 1.0f;
    walk(g, [&](const CanvasGroup& cg) {
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
        a *= cg.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::interactableOf(const GameObject* g) {
    bool ok = true;
    walk(g, [&](const CanvasGroup& cg) {
        if (!cg.interactable) ok = false;
        return ok;
    });
    return ok;
}

bool CanvasGroup::blocksRaycastsOf(const GameObject* g) {
    bool ok = true;
    walk(g, [&](const CanvasGroup& cg) {
        if (!cg.blocksRaycasts) ok = false;
        return ok;
    });
    return ok;
}

} // namespace gs
