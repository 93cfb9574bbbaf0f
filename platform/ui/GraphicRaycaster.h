#pragma once
// Finds the elements of one canvas under a point, front to back (on the canvas object).

#include <vector>

#include "platform/core/Reflection.h"
#include "platform/ui/PointerEventData.h"

namespace gs {

class GraphicRaycaster : public Behaviour {
    GS_COMPONENT(GraphicRaycaster, Behaviour)
public:
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) const;
};

} // namespace gs
