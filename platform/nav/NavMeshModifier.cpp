/*
 * Registers the modifier and exposes its settings by name, for NavWorld::bakeScene to read while
 * it gathers colliders.
 */
#include "platform/nav/NavMeshModifier.h"

namespace gs {

GS_REGISTER_COMPONENT(NavMeshModifier)

void NavMeshModifier::Reflect(TypeBuilder<NavMeshModifier>& t) {
    t.field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild)
        .field("overrideArea", &NavMeshModifier::overrideArea)
        .field("area", &NavMeshModifier::area);
}

} // namespace gs
