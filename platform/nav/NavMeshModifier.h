#pragma once
// Changes how an object and everything below it is baked into the navigation mesh: left out
// entirely, or baked as not walkable (it still blocks, nobody walks on it).

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace gs {

class NavMeshModifier : public Component {
    GS_COMPONENT(NavMeshModifier, gs::Component)
public:
    bool ignoreFromBuild = false;
    bool overrideArea = false;
    int area = 0; // NavMesh::WalkableArea or NavMesh::NotWalkableArea
};

} // namespace gs
