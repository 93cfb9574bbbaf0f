#pragma once
// Something agents walk around: a body on the floor, a crate pushed into the street. A carving
// obstacle cuts its shape (grown by the agent radius) out of the mesh, so paths go around it; a
// plain one is only steered around by the agents' avoidance, which costs nothing to add.

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace gs {

enum class NavMeshObstacleShape : int { Capsule = 0, Box = 1 };

class NavMeshObstacle : public Behaviour {
    GS_COMPONENT(NavMeshObstacle, gs::Behaviour)
public:
    ~NavMeshObstacle() override;

    NavMeshObstacleShape shape = NavMeshObstacleShape::Capsule;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    bool carving = false;
    float carvingMoveThreshold = 0.1f;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool registered_ = false;
};

} // namespace gs

GS_ENUM_NAMES(gs::NavMeshObstacleShape, {"Capsule", 0}, {"Box", 1})
