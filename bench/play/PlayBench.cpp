// Frame cost of the play scene with many alerted zombies chasing the player (headless: no
// drawing), and the memory the scene takes. Zombies start 30 to 45 m away so that none reaches
// the player within the measured frames.
//
// Each measured frame also runs the floor the game is judged against, interleaved so that both
// see the same machine load: raw Detour crowd agents (one per zombie, on the scene's own
// navigation mesh, chasing the player) each carrying a kinematic Bullet capsule. The counters
// give both per frame, their ratio, and the goal (at most 2 ms a frame for 200 zombies on a quiet
// machine, and at most 3 times the raw libraries in the same run).
//
//   bench_play --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/play/GameManager.h"
#include "game/state/StaticVariables.h"
#include "game/zombies/ZombieBehavior.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"
#include "platform/data/Templates.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Prefs.h"

namespace {

constexpr double kGoalMs = 2.0;

long peakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The same agents with no game around them: a crowd on the scene's mesh and a Bullet world
// holding a ground and one kinematic capsule per agent, moved where the crowd put it.
struct RawFloor {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(200, 0.5f, 200)};
    btCapsuleShape capsule{0.4f, 1.0f};
    btCollisionObject ground;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<int> ids;
    dtCrowd* crowd = nullptr;
    dtNavMeshQuery* query = nullptr;

    RawFloor(dtNavMesh* mesh, const std::vector<glm::vec3>& starts, glm::vec3 target) {
        world.setGravity(btVector3(0, -9.81f, 0));
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addCollisionObject(&ground);
        crowd = dtAllocCrowd();
        crowd->init(int(starts.size()) + 8, 2.0f, mesh);
        dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = 7;
        p.adaptiveRings = 2;
        p.adaptiveDepth = 3;
        crowd->setObstacleAvoidanceParams(0, &p);
        query = dtAllocNavMeshQuery();
        query->init(mesh, 2048);
        dtQueryFilter filter;
        float ext[3] = {2, 4, 2};
        float t[3] = {target.x, target.y, target.z}, tn[3] = {0, 0, 0};
        dtPolyRef tref = 0;
        query->findNearestPoly(t, ext, &filter, &tref, tn);
        for (const glm::vec3& s : starts) {
            dtCrowdAgentParams ap;
            std::memset(&ap, 0, sizeof(ap));
            ap.radius = 0.4f;
            ap.height = 2.0f;
            ap.maxAcceleration = 8.0f;
            ap.maxSpeed = 2.0f;
            ap.collisionQueryRange = 4.8f;
            ap.pathOptimizationRange = 12.0f;
            ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                             DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
            ap.separationWeight = 2.0f;
            float pos[3] = {s.x, s.y, s.z};
            int idx = crowd->addAgent(pos, &ap);
            if (idx >= 0 && tref) crowd->requestMoveTarget(idx, tref, tn);
            ids.push_back(idx);
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &capsule);
            auto b = std::make_unique<btRigidBody>(info);
            b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(s.x, s.y + 1.0f, s.z)));
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(b.get());
            bodies.push_back(std::move(b));
        }
    }
    ~RawFloor() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&ground);
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }
    void frame(float dt) {
        crowd->update(dt, nullptr);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (ids[i] < 0) continue;
            const float* p = crowd->getAgent(ids[i])->npos;
            bodies[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p[0], p[1] + 1.0f, p[2])));
        }
        world.stepSimulation(dt, 1, dt);
    }
};

void BM_SurvivalAlertedZombies(benchmark::State& state) {
    const int n = int(state.range(0));
    gs::NavWorld::get().farAvoidanceDistance(state.range(1) ? 20.0f : 0.0f);
    gs::World::get().reset();
    gs::Log::setEcho(false);
    if (!std::getenv("GRAVESHIFT_CONTENT")) gs::Paths::setContentDir(GS_CONTENT_DIR); // or an A/B copy
    auto dir = std::filesystem::temp_directory_path() / ("gs-bench-play-" + std::to_string(::getpid()));
    gs::Prefs::open(dir);
    gs::Random::InitState(5);
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Survival;
    if (!gs::SceneManager::LoadSceneNow("Theme_1")) {
        state.SkipWithError("Theme_1 did not load");
        return;
    }
    for (int i = 0; i < 10; ++i) gs::World::get().step(1.0 / 60.0);
    GameManager* gm = GameManager::_instance.get();
    glm::vec3 centre = gm && gm->mg_PlayerIns ? gm->mg_PlayerIns->transform()->position() : glm::vec3(0.0f);
    std::vector<glm::vec3> starts;
    for (int i = 0; i < n; ++i) {
        float angle = gs::Random::Range(-70.0f, 70.0f) * gs::Mathf::Deg2Rad;
        float dist = gs::Random::Range(30.0f, 45.0f);
        glm::vec3 p = centre + glm::vec3(std::sin(angle) * dist, 0.0f, std::cos(angle) * dist);
        starts.push_back(p);
        std::string name = "Zombie_" + std::to_string(1 + i % 11);
        gs::GameObject* z = gs::Templates::Instantiate(name, p, gs::Quaternion::Euler(0, 180, 0));
        if (z) {
            if (auto* zb = z->GetComponent<ZombieBehavior>()) zb->mb_RespondinStart = true;
        }
    }
    for (int i = 0; i < 5; ++i) gs::World::get().step(1.0 / 60.0);
    for (gs::GameObject* g : gs::World::get().objects())
        if (auto* zb = g->GetComponent<ZombieBehavior>()) zb->SetAlert();
    dtNavMesh* mesh = gs::NavWorld::get().navMesh();
    if (!mesh) {
        state.SkipWithError("Theme_1 baked no navigation mesh");
        return;
    }
    RawFloor raw(mesh, starts, centre);
    for (int i = 0; i < 5; ++i) raw.frame(1.0f / 60.0f);
    using Clock = std::chrono::steady_clock;
    double oursS = 0, rawS = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        gs::World::get().step(1.0 / 60.0);
        auto t1 = Clock::now();
        raw.frame(1.0f / 60.0f);
        auto t2 = Clock::now();
        oursS += std::chrono::duration<double>(t1 - t0).count();
        rawS += std::chrono::duration<double>(t2 - t1).count();
    }
    const double frames = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    const double oursMs = oursS * 1000.0 / frames, rawMs = rawS * 1000.0 / frames;
    state.counters["zombies"] = double(n);
    state.counters["game_ms"] = oursMs;
    state.counters["raw_ms"] = rawMs;
    state.counters["x_raw"] = rawMs > 0 ? oursMs / rawMs : 0.0;
    if (n == 200) state.counters["x_goal_2ms"] = oursMs / kGoalMs; // at most 1 meets the goal (and x_raw at most 3)
    state.counters["peak_MB"] = double(peakKilobytes()) / 1024.0;
    // Bullet's broadphase entries in the scene: a zombie's limbs are one while they follow the bones.
    state.counters["bt_entries"] = double(gs::PhysicsWorld::get().world()->getNumCollisionObjects());
    gs::World::get().reset();
    gs::Prefs::close();
    std::filesystem::remove_all(dir);
}
// far:0 steers every zombie with its own avoidance quality, far or near.
BENCHMARK(BM_SurvivalAlertedZombies)
    ->ArgNames({"zombies", "far"})
    ->Args({50, 1})
    ->Args({200, 1})
    ->Args({200, 0})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
