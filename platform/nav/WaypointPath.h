#pragma once
// A path through the air: the listed waypoint transforms in order, or, when none are listed,
// the object's children in order.

#include <glm/vec3.hpp>

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace gs {

class WaypointPath : public Component {
    GS_COMPONENT(WaypointPath, gs::Component)
public:
    std::vector<Ref<Transform>> waypoints;

    // Where the waypoints are now, in world space.
    std::vector<glm::vec3> points() const;
};

} // namespace gs
