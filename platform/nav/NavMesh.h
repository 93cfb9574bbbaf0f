#pragma once
// The walkable surface of the current scene and queries on it. The mesh is baked from the
// scene's scenery colliders (colliders without a rigid body and not triggers) when a scene has
// loaded; NavMeshModifier leaves objects out or marks them as not walkable. Code may bake from
// triangles directly.
//
// Areas: 0 "Walkable", 1 "Not Walkable", 2 "Jump" (off-mesh links). Area masks have bit `area`
// set for each area allowed.

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace gs {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;  // highest step an agent walks up
    float agentSlope = 45.0f; // steepest walkable slope, degrees
    float cellSize = 0.25f;   // voxel size across; smaller follows walls closer and bakes slower
    float cellHeight = 0.2f;
    int tileSize = 64;      // cells per tile side; obstacles and links rebuild one tile at a time
    int layerMask = -1;     // layers whose colliders are baked
    int maxObstacles = 256; // carving obstacles at once
};

struct NavMeshHit {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    int mask = 0;
    bool hit = false;
};

struct NavMeshPath {
    enum class Status { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };
    std::vector<glm::vec3> corners;
    Status status = Status::PathInvalid;
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;
    static constexpr int WalkableArea = 0;
    static constexpr int NotWalkableArea = 1;
    static constexpr int JumpArea = 2;

    // Bakes the scenery colliders of the active scene. False (with a warning in the log) when
    // nothing walkable was found; agents then stay where they are.
    static bool Build(const NavMeshBuildSettings& settings = {});
    // Bakes world-space triangles (front faces up for floors, as in meshes). `areas` gives one
    // area per triangle (NotWalkableArea keeps a surface out of the mesh while it still blocks);
    // empty means walkable wherever the slope allows.
    static bool BuildFromTriangles(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
                                   const NavMeshBuildSettings& settings = {}, const std::vector<int>& areas = {});
    static void Clear();
    static bool hasMesh();
    static int polygonCount();
    static const NavMeshBuildSettings& settings();

    // The nearest point of the mesh within `maxDistance` of `source`.
    static bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
    static bool CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask, NavMeshPath& path);

    static void SetAreaCost(int area, float cost);
    static float GetAreaCost(int area);

    // Whether scenes bake their mesh when they load (on by default).
    static void bakeOnSceneLoad(bool on);
};

} // namespace gs
