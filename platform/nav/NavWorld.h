#pragma once
// Platform-internal: the Recast/Detour state behind NavMesh, agents, obstacles and links. Only
// platform/nav sources (and benchmarks against raw Detour) include this header.
//
// The mesh is a Detour tile cache: tiles are rasterised once per bake and kept as layers, so a
// carving obstacle or an off-mesh link added at run time rebuilds only the tiles it touches.
// Agents move in one Detour crowd, updated in the animation phase (after Update and routines,
// before animation samples the new poses) with the scaled time since its last step, at most
// every kCrowdStep; agents move on every frame.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <Recast.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/nav/NavMesh.h"

namespace gs {

class NavMeshAgent;
class NavMeshObstacle;
class OffMeshLink;
class Transform;

// Poly flags: one bit per area, so area masks are flag masks.
constexpr unsigned short kWalkFlag = 1u << NavMesh::WalkableArea;
constexpr unsigned short kJumpFlag = 1u << NavMesh::JumpArea;

class NavWorld {
public:
    static NavWorld& get();

    bool build(std::vector<float> verts, std::vector<int> tris, std::vector<unsigned char> walkable,
               const NavMeshBuildSettings& settings, const std::string& label);
    void clear();
    bool ready() const { return navMesh_ && polyCount_ > 0; }
    int polyCount() const { return polyCount_; }
    const NavMeshBuildSettings& settings() const { return settings_; }
    dtNavMesh* navMesh() { return navMesh_.get(); }
    dtNavMeshQuery* query() { return query_.get(); }
    dtCrowd* crowd() { return crowd_.get(); }
    dtQueryFilter& filter() { return filter_; }
    void filterFor(int areaMask, dtQueryFilter& out) const;

    // The nearest mesh point within the box `half` around `p`.
    bool nearest(const glm::vec3& p, const glm::vec3& half, dtPolyRef& ref, glm::vec3& out) const;

    void addAgent(NavMeshAgent* a);
    void removeAgent(NavMeshAgent* a);
    void addObstacle(NavMeshObstacle* o);
    void removeObstacle(NavMeshObstacle* o);
    void addLink(OffMeshLink* l);
    void removeLink(OffMeshLink* l);

    // Puts an agent into the crowd at its transform (moving it onto the mesh when it stands off it).
    void place(NavMeshAgent* a);
    void unplace(NavMeshAgent* a);
    dtCrowdAgentParams paramsOf(const NavMeshAgent* a) const;
    int filterIndex(int areaMask) const;

    void update(float dt);
    void bakeOnSceneLoad(bool on) { bakeOnLoad_ = on; }
    // Bakes the active scene now (NavMesh::Build).
    bool bakeScene(const NavMeshBuildSettings& settings);

    float areaCost(int area) const;
    void areaCost(int area, float cost);

    // Agents farther than this from their goal, and agents out of the main camera's view and not
    // close to it, steer with the cheapest avoidance quality and look half as far ahead (nobody
    // watches how they dodge) and take turns to steer (kFarStepEvery); the others with their
    // own. 0 turns all of it off.
    static constexpr float kSeenDistance = 10.0f; // nearer than this an agent counts as seen
    float farAvoidanceDistance() const { return farAvoidance_; }
    // The crowd steers at most this often (seconds). In the frames between two steps each agent
    // goes on at the pace of the last one, so it moves every frame; with 200 zombies steering is
    // most of the frame, and a thirtieth of a second is less than anyone sees a zombie hesitate.
    static constexpr float kCrowdStep = 1.0f / 30.0f;
    // Those far or unseen agents also steer only on one crowd step in kFarStepEvery (a quarter
    // of them on each step); on the others each glides on along the mesh at its last velocity,
    // and its neighbours still see and avoid it. Steering is most of the crowd's cost, and 7.5
    // times a second is as often as a zombie 20 m off or behind the player needs to change course.
    static constexpr int kFarStepEvery = 4;
    // The crowd's avoidance preset of those far agents, cheaper than any quality an agent asks for.
    static constexpr int kFarAvoidanceType = 4;
    void farAvoidanceDistance(float metres) { farAvoidance_ = std::max(0.0f, metres); }

private:
    NavWorld();
    struct LinkEntry {
        OffMeshLink* link;
        Transform* start = nullptr;
        Transform* end = nullptr;
        glm::vec3 a{0.0f}, b{0.0f};
        bool bidirectional = true;
        bool active = false;
    };
    struct ObstacleEntry {
        NavMeshObstacle* obstacle;
        dtObstacleRef carved = 0;
        int crowdIndex = -1;
        bool carving = false;
        glm::vec3 placed{0.0f};
        float placedYaw = 0.0f;
    };

    void rasterizeTile(int tx, int ty, std::vector<unsigned char*>& layers);
    void rebuildTileAt(const glm::vec3& p);
    void updateLinks();
    void updateObstacles();
    void ensureCrowd(int needed);
    void resetCrowd(int capacity);
    void placeObstacle(ObstacleEntry& e);
    void unplaceObstacle(ObstacleEntry& e);
    void autoBake();

    struct Compressor;
    struct MeshProcess;
    struct Deleter {
        void operator()(dtNavMesh* p) const;
        void operator()(dtNavMeshQuery* p) const;
        void operator()(dtTileCache* p) const;
        void operator()(dtCrowd* p) const;
    };

    NavMeshBuildSettings settings_;
    rcConfig cfg_{};
    std::vector<float> verts_;
    std::vector<int> tris_;
    std::vector<unsigned char> walkable_; // per triangle: may be walkable
    std::vector<std::vector<int>> tileTris_;
    int tilesX_ = 0, tilesY_ = 0;
    float bmin_[3] = {0, 0, 0}, bmax_[3] = {0, 0, 0};
    int polyCount_ = 0;

    std::unique_ptr<Compressor> compressor_;
    std::unique_ptr<dtTileCacheAlloc> alloc_;
    std::unique_ptr<MeshProcess> process_;
    std::unique_ptr<dtNavMesh, Deleter> navMesh_;
    std::unique_ptr<dtTileCache, Deleter> tileCache_;
    std::unique_ptr<dtNavMeshQuery, Deleter> query_;
    std::unique_ptr<dtCrowd, Deleter> crowd_;
    int crowdCapacity_ = 0;
    dtQueryFilter filter_;
    mutable std::vector<int> filterMasks_{NavMesh::AllAreas}; // crowd filter i passes these areas
    float areaCosts_[64];

    std::vector<NavMeshAgent*> agents_;
    std::vector<ObstacleEntry> obstacles_;
    std::vector<LinkEntry> links_;
    // Off-mesh connections handed to every tile build.
    std::vector<float> linkVerts_, linkRad_;
    std::vector<unsigned short> linkFlags_;
    std::vector<unsigned char> linkAreas_, linkDirs_;
    std::vector<unsigned int> linkIds_;

    bool bakeOnLoad_ = true;
    bool everBuilt_ = false;
    long long lastFrame_ = 0;
    float farAvoidance_ = 20.0f;
    float sinceCrowdStep_ = 0.0f; // scaled time the crowd has not yet stepped
    bool crowdStepped_ = false;   // once per crowd: its first step comes at once
    std::vector<int> resting_;    // crowd slots of the agents that glide this step
};

inline glm::vec3 toGlm(const float* p) { return {p[0], p[1], p[2]}; }

} // namespace gs
