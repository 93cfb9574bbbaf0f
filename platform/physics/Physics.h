#pragma once
// Ray casts, sphere casts and overlap tests against the colliders of the scene, the layer
// collision matrix and gravity.
//
// Queries see colliders where the last fixed step (or SyncTransforms) put them, as in the big
// engines; set autoSyncTransforms to have every query read moved transforms first. Colliders
// added or changed since then are always included. A ray that starts inside a collider does not
// hit that collider.

#include <glm/vec3.hpp>

#include <limits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/physics/LayerMask.h"

namespace gs {

class Collider;
class Rigidbody;

enum class QueryTriggerInteraction : int { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
    GS_STRUCT(RaycastHit)
    Ref<Collider> collider;
    Ref<Transform> transform;
    Ref<Rigidbody> rigidbody;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    GameObject* gameObject() const;
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A ball of `radius` swept along the ray; the hit point lies on the collider.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, each once.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const glm::vec3& center, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static glm::vec3 gravity();
    static void gravity(const glm::vec3& g);
    static bool queriesHitTriggers();
    static void queriesHitTriggers(bool v);
    static bool autoSyncTransforms();
    static void autoSyncTransforms(bool v);
    static void SyncTransforms();

    // Back to gravity (0, -9.81, 0), every layer colliding with every layer, triggers hit by
    // queries, no automatic sync (test fixtures start with it).
    static void ResetSettings();
};

} // namespace gs

GS_ENUM_NAMES(gs::QueryTriggerInteraction, {"UseGlobal", 0}, {"Ignore", 1}, {"Collide", 2})
