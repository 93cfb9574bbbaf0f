/*
 * Lists the hits on the canvas of its own object, after updating the layout. The results are
 * cleared first, so a missing canvas or a disabled raycaster yields an empty list.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace gs {

GS_REGISTER_COMPONENT(GraphicRaycaster)

void GraphicRaycaster::Reflect(TypeBuilder<GraphicRaycaster>&) {}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results.clear();
    auto* c = gameObject()->GetComponent<Canvas>();
    if (!c || !isActiveAndEnabled()) return;
    UiSystem::layout();
    UiSystem::raycast(c, data.position, results);
}

} // namespace gs
