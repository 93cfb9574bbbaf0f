/*
 * Exposes the obstacle's settings by name and keeps NavWorld's obstacle list in step with
 * enabling, disabling and destruction.
 */
#include "platform/nav/NavMeshObstacle.h"

#include "platform/nav/NavWorld.h"

namespace gs {

GS_REGISTER_COMPONENT(NavMeshObstacle)

void NavMeshObstacle::Reflect(TypeBuilder<NavMeshObstacle>& t) {
    t.field("shape", &NavMeshObstacle::shape)
        .field("center", &NavMeshObstacle::center)
        .field("size", &NavMeshObstacle::size)
        .field("radius", &NavMeshObstacle::radius)
        .field("height", &NavMeshObstacle::height)
        .field("carving", &NavMeshObstacle::carving)
        .field("carvingMoveThreshold", &NavMeshObstacle::carvingMoveThreshold);
}

// NavWorld holds a raw pointer, so an obstacle destroyed while enabled must take itself off the
// list.
NavMeshObstacle::~NavMeshObstacle() {
    if (registered_) NavWorld::get().removeObstacle(this);
}

void NavMeshObstacle::OnEnable() {
    registered_ = true;
    NavWorld::get().addObstacle(this);
}

void NavMeshObstacle::OnDisable() {
    registered_ = false;
    NavWorld::get().removeObstacle(this);
}

} // namespace gs
