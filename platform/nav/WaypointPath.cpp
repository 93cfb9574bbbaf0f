/*
 * Gathers world positions from transforms anew on each call and caches none of them.
 */
#include "platform/nav/WaypointPath.h"

#include "platform/core/Transform.h"

namespace gs {

GS_REGISTER_COMPONENT(WaypointPath)

void WaypointPath::Reflect(TypeBuilder<WaypointPath>& t) { t.field("waypoints", &WaypointPath::waypoints); }

std::vector<glm::vec3> WaypointPath::points() const {
    std::vector<glm::vec3> out;
    for (const auto& w : waypoints)
        if (w) out.push_back(w->position());
    // Tests the list, not `out`: a list of only null references gives no points, not the
    // children's.
    if (waypoints.empty())
        for (Transform* c : transform()->children()) out.push_back(c->position());
    return out;
}

} // namespace gs
