// Frame cost of a level full of zombies: N agents on a 100 m level with 20 crates walk to one
// target on the far side, each carrying a kinematic capsule, while 30 rays are cast per frame;
// optionally 20 ragdolls fall among them. Every iteration runs the same 600 frames twice: once
// with raw Detour and Bullet calls, once through our components and World::step. The counters
// give each per frame, the ray casts' share of each, and ours against raw as their ratio (the
// goal is at most 0.3 of the plain libraries doing the same work: both step the crowd 30 times
// a second; in ours the agents far from the target take turns to steer on those steps).
//
//   bench_navphys --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace gs;

// At 1/60 s a frame this is 10 s of play. The raw agents, capped at 3.5 m/s, cover at most 35 m of
// the 78 m or more to the target, so they are still walking in the last frame.
constexpr int kFrames = 600;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kRays = 30;
const glm::vec3 kTarget(0.0f, 0.0f, 45.0f);

// ---- the level, the same for both runs ----

std::vector<glm::vec3> crates() {
    // Both runs call this on their own, so the fixed seed is what gives them the same crates.
    std::vector<glm::vec3> out;
    unsigned s = 12345u;
    auto next = [&s] {
        // A linear congruential step that relies on unsigned wraparound. Dropping the low 8 bits
        // leaves 24, which a float holds exactly, so the result lies in [0, 1) and never rounds up
        // to 1.
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1u << 24);
    };
    while (out.size() < 20) {
        // Height 1 is half of a crate's 2 m, so crates stand on the ground at y = 0. Nothing keeps
        // them apart, so two may overlap.
        glm::vec3 p(-40.0f + 80.0f * next(), 1.0f, -30.0f + 65.0f * next());
        if (glm::length(glm::vec2(p.x - kTarget.x, p.z - kTarget.z)) < 6.0f) continue;
        out.push_back(p);
    }
    return out;
}

// Lays agents out in rows across 90 m, about four times as wide as deep in count. For n = 50, the
// root of 200 rounds up to 15 per row, 6 m apart in 4 rows; for n = 500 it is 45 per row, 2 m
// apart in 12 rows. Rows are 1.2 m apart, just over an agent's 1 m width.
glm::vec3 spawn(int i, int n) {
    int perRow = std::max(1, int(std::ceil(std::sqrt(float(n) * 4.0f))));
    int row = i / perRow, col = i % perRow;
    float x = -45.0f + 90.0f * (float(col) + 0.5f) / float(perRow);
    return {x, 0.0f, -47.0f + 1.2f * float(row)};
}

// Depends on the frame and ray number alone, so both runs cast identical rays. As 7 and 30 share
// no factor, the 30 rays of a frame aim at 30 different x values between -45 and 45. Frame 0, ray
// 1: k = 7/29, so the aim is about (-23.3, 1, -27).
void ray(int frame, int i, glm::vec3& origin, glm::vec3& dir) {
    origin = glm::vec3(0.0f, 1.6f, -49.0f);
    float k = float((i * 7 + frame) % 30) / 29.0f;
    glm::vec3 aim(-45.0f + 90.0f * k, 1.0f, -40.0f + float((i * 13 + frame) % 80));
    dir = glm::normalize(aim - origin);
}

// One capsule bone. The center is measured from the bone itself, the height includes both round
// ends, and axis 0 lies along x while 1 stands along y.
struct BoneSpec {
    const char* name;
    const char* parent;
    glm::vec3 offset; // from the parent bone
    glm::vec3 center;
    float radius, height;
    int axis;
    float mass;
};
// A parent must stand before its children: every lookup by name searches earlier entries only.
// Entry 0 must stay the root, since the raw joints start at entry 1 and fall back to 0 as parent.
const BoneSpec kBones[] = {
    {"Hips", "", {0, 0, 0}, {0, 0, 0}, 0.12f, 0.36f, 0, 10},
    {"Spine", "Hips", {0, 0.25f, 0}, {0, 0.15f, 0}, 0.13f, 0.4f, 1, 8},
    {"Head", "Spine", {0, 0.35f, 0}, {0, 0.1f, 0}, 0.11f, 0.22f, 1, 4},
    {"LUpLeg", "Hips", {-0.12f, -0.05f, 0}, {0, -0.22f, 0}, 0.07f, 0.45f, 1, 5},
    {"RUpLeg", "Hips", {0.12f, -0.05f, 0}, {0, -0.22f, 0}, 0.07f, 0.45f, 1, 5},
    {"LArm", "Spine", {-0.2f, 0.25f, 0}, {-0.25f, 0, 0}, 0.06f, 0.5f, 0, 2},
    {"RArm", "Spine", {0.2f, 0.25f, 0}, {0.25f, 0, 0}, 0.06f, 0.5f, 0, 2},
};
// Twenty bodies fill a line from x = -38 to 38, 4 m apart, so they start clear of each other.
glm::vec3 ragdollRoot(int r) { return {-38.0f + 4.0f * float(r), 1.2f, 10.0f}; }
// Adds up offsets from the bone to the root, which works because no bone starts rotated. LArm of
// ragdoll 0: (-38, 1.2, 10) plus (-0.2, 0.25, 0), (0, 0.25, 0) and zero for Hips gives (-38.2,
// 1.7, 10). The index falls at each turn, and Hips finds no parent, which ends the walk.
glm::vec3 bonePos(int r, int b) {
    glm::vec3 p = ragdollRoot(r);
    for (int i = b; i >= 0;) {
        p += kBones[i].offset;
        int parent = -1;
        for (int k = 0; k < i; ++k)
            if (std::string(kBones[k].name) == kBones[i].parent) parent = k;
        i = parent;
    }
    return p;
}

// ---- through our components ----

struct Ours {
    std::vector<NavMeshAgent*> agents;
    // Works on the global world, which it empties first, so only one instance can be in use at a
    // time. Ground and crates are made before the bake and the zombies after it. The mesh baked
    // here is also the one the raw run walks on.
    Ours(int n, int ragdolls) {
        World::get().reset();
        NavMesh::Clear();
        Physics::ResetSettings();
        Time::fixedDeltaTime(kDt);
        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 m thick, so its top face lies at y = 0.
        ground->transform()->position({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size({100, 1, 100});
        for (const auto& c : crates()) {
            GameObject* g = GameObject::Create("Crate");
            g->transform()->position(c);
            // Full edge lengths here; the raw run gives Bullet the halves, (2, 1, 2), for the same
            // crate.
            g->AddComponent<BoxCollider>()->size({4, 2, 4});
        }
        NavMesh::Build();
        for (int i = 0; i < n; ++i) {
            GameObject* g = GameObject::Create("Zombie");
            g->transform()->position(spawn(i, n));
            auto* cap = g->AddComponent<CapsuleCollider>();
            cap->center({0, 1, 0});
            g->AddComponent<Rigidbody>()->isKinematic(true);
            agents.push_back(g->AddComponent<NavMeshAgent>());
        }
        for (auto* a : agents) a->SetDestination(kTarget);
        for (int r = 0; r < ragdolls; ++r) {
            GameObject* root = GameObject::Create("Body");
            root->transform()->position(ragdollRoot(r));
            // Transforms and paths are kept by bone index, so a child can look up the parent made
            // in an earlier turn.
            std::vector<Transform*> made;
            std::vector<RagdollBone> setup;
            std::string paths[std::size(kBones)];
            for (std::size_t b = 0; b < std::size(kBones); ++b) {
                const BoneSpec& s = kBones[b];
                Transform* parent = root->transform();
                // A bone with no parent hangs straight under the root and its path is its bare
                // name. The others extend their parent's path, as in "Hips/Spine/LArm".
                std::string path = s.name;
                for (std::size_t k = 0; k < b; ++k)
                    if (std::string(kBones[k].name) == s.parent) {
                        parent = made[k];
                        path = paths[k] + "/" + s.name;
                    }
                paths[b] = path;
                GameObject* g = GameObject::Create(s.name);
                g->transform()->SetParent(parent, false);
                g->transform()->localPosition(s.offset);
                made.push_back(g->transform());
                RagdollBone rb;
                rb.bone = path;
                for (std::size_t k = 0; k < b; ++k)
                    if (std::string(kBones[k].name) == s.parent) rb.parent = paths[k];
                rb.center = s.center;
                rb.radius = s.radius;
                rb.height = s.height;
                rb.axis = s.axis;
                rb.mass = s.mass;
                rb.swing1 = rb.swing2 = 30.0f;
                setup.push_back(rb);
            }
            // The bones are handed over together once the whole skeleton stands, since the setup
            // names them by path.
            Ragdoll::Build(root, setup)->EnableRagdoll();
        }
    }
    int hits = 0;
    double raySeconds = 0;
    // The rays have their own clock, but the caller's frame time includes them as well. They are
    // cast before the step, so they meet the bodies where the previous frame left them.
    void frame(int f) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kRays; ++i) {
            glm::vec3 o, d;
            ray(f, i, o, d);
            RaycastHit hit;
            if (Physics::Raycast(o, d, hit, 100.0f, Physics::AllLayers)) ++hits;
        }
        raySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        World::get().step(kDt);
    }
};

// ---- raw Detour and Bullet ----

struct Raw {
    // Declaration order matters: the world takes the addresses of the four members above it, and
    // the shapes, objects and joints below it are destroyed before it. The destructor therefore
    // has to take them out of the world first.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    std::vector<btRigidBody*> capsules;
    dtCrowd* crowd = nullptr;
    dtNavMeshQuery* query = nullptr;
    int n = 0;
    int hits = 0;
    double raySeconds = 0;

    // Stores the body in objects, which owns it, and returns a plain pointer. It is not yet in the
    // world, so the caller can set flags and damping before adding it. Zero mass skips the
    // inertia, as such a body is not moved by forces.
    btRigidBody* body(btCollisionShape* shape, const btTransform& at, float mass) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        auto b = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
        b->setWorldTransform(at);
        btRigidBody* raw = b.get();
        objects.push_back(std::move(b));
        return raw;
    }

    Raw(dtNavMesh* mesh, int agents, int ragdolls) : n(agents) {
        // Debug builds of Bullet print a warning at the first pair of two static objects unless
        // this flag is already set.
        dispatcher.setDispatcherFlags(dispatcher.getDispatcherFlags() | btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
        // Only active objects get their bounds refreshed each step, which spares the ground and
        // crates that never move.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, -9.81f, 0));
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(50, 0.5f, 50)));
        auto ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(shapes.back().get());
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addCollisionObject(ground.get());
        objects.push_back(std::move(ground));
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(2, 1, 2)));
        btCollisionShape* crate = shapes.back().get();
        for (const auto& c : crates()) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(crate);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
            world.addCollisionObject(o.get());
            objects.push_back(std::move(o));
        }

        crowd = dtAllocCrowd();
        // Doubles until there is room for one agent more than asked: 50 gives 64, 200 gives 256
        // and 500 gives 512.
        int capacity = 64;
        while (capacity < agents + 1) capacity *= 2;
        crowd->init(capacity, 2.0f, mesh);
        dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
        // Divisions, rings and depth of the velocity sampling, from cheapest to dearest. The
        // agents below all use row 3. The remaining fields keep Detour's defaults through the copy
        // of p.
        const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
        for (int i = 0; i < 4; ++i) {
            p.velBias = 0.5f;
            p.adaptiveDivs = presets[i][0];
            p.adaptiveRings = presets[i][1];
            p.adaptiveDepth = presets[i][2];
            crowd->setObstacleAvoidanceParams(i, &p);
        }
        // Agents use filter 0 because their zeroed parameters leave the filter type at 0.
        crowd->getEditableFilter(0)->setAreaCost(2, 2.0f);
        query = dtAllocNavMeshQuery();
        query->init(mesh, 2048);
        dtQueryFilter filter;
        // Half extents of the search box around the target. The polygon and point found are shared
        // by every agent's request.
        float ext[3] = {1, 2, 1};
        float t[3] = {kTarget.x, kTarget.y, kTarget.z}, tn[3];
        dtPolyRef tref = 0;
        query->findNearestPoly(t, ext, &filter, &tref, tn);

        // Bullet counts only the straight part as height: 1 m plus two 0.5 m ends makes the
        // agent's 2 m.
        shapes.push_back(std::make_unique<btCapsuleShape>(0.5f, 1.0f));
        btCollisionShape* capsule = shapes.back().get();
        for (int i = 0; i < agents; ++i) {
            glm::vec3 s = spawn(i, agents);
            dtCrowdAgentParams ap;
            std::memset(&ap, 0, sizeof(ap));
            ap.radius = 0.5f;
            ap.height = 2.0f;
            ap.maxAcceleration = 8.0f;
            ap.maxSpeed = 3.5f;
            ap.collisionQueryRange = 6.0f;
            ap.pathOptimizationRange = 15.0f;
            ap.updateFlags =
                DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
            ap.obstacleAvoidanceType = 3;
            ap.separationWeight = 2.0f;
            float pos[3] = {s.x, s.y, s.z};
            // A new crowd hands out slots from 0 upwards, so agent i and capsules[i] belong
            // together; frame() relies on this.
            int idx = crowd->addAgent(pos, &ap);
            crowd->requestMoveTarget(idx, tref, tn);
            btRigidBody* b = body(capsule, btTransform(btQuaternion::getIdentity(), btVector3(s.x, s.y + 1.0f, s.z)), 0.0f);
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // The capsules are moved by hand, so they must never fall asleep, or their bounds
            // would stop being refreshed.
            b->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(b);
            capsules.push_back(b);
        }

        for (int r = 0; r < ragdolls; ++r) {
            std::vector<btRigidBody*> made;
            for (std::size_t k = 0; k < std::size(kBones); ++k) {
                const BoneSpec& s = kBones[k];
                // Takes the two round ends off the total height: Hips 0.36 - 0.24 = 0.12. Head
                // comes to 0 and is a plain sphere; the clamp keeps rounding from going negative.
                float cyl = std::max(0.0f, s.height - 2.0f * s.radius);
                if (s.axis == 0)
                    shapes.push_back(std::make_unique<btCapsuleShapeX>(s.radius, cyl));
                else
                    shapes.push_back(std::make_unique<btCapsuleShape>(s.radius, cyl));
                glm::vec3 c = bonePos(r, int(k)) + s.center;
                btRigidBody* b =
                    body(shapes.back().get(), btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)), s.mass);
                // Bullet scales velocity by (1 - damping) to the power of the step time, so these
                // values give a decay of exp(-0.05 t) for movement and exp(-0.5 t) for spin.
                b->setDamping(1.0f - std::exp(-0.05f), 1.0f - std::exp(-0.5f));
                b->setSleepingThresholds(0.15f, 0.2f);
                b->setFriction(0.6f);
                btVector3 bc;
                btScalar br;
                shapes.back()->getBoundingSphere(bc, br);
                // A bone that moves more than half its bounding radius in one step is swept as a
                // smaller sphere, so a fast limb does not pass through thin things between steps.
                b->setCcdMotionThreshold(br * 0.5f);
                b->setCcdSweptSphereRadius(br * 0.4f);
                world.addRigidBody(b);
                made.push_back(b);
            }
            for (std::size_t k = 1; k < std::size(kBones); ++k) {
                std::size_t parent = 0;
                for (std::size_t q = 0; q < k; ++q)
                    if (std::string(kBones[q].name) == kBones[k].parent) parent = q;
                glm::vec3 pivot = bonePos(r, int(k));
                btTransform frame(btQuaternion::getIdentity(), btVector3(pivot.x, pivot.y, pivot.z));
                // The bodies sit at their capsule centers, not at the bones, so the joint's world
                // position is turned into each body's own space. For Spine this is (0, -0.15, 0)
                // in itself and (0, 0.25, 0) in Hips.
                btTransform fa = made[k]->getCenterOfMassTransform().inverse() * frame;
                btTransform fb = made[parent]->getCenterOfMassTransform().inverse() * frame;
                auto ct = std::make_unique<btConeTwistConstraint>(*made[k], *made[parent], fa, fb);
                ct->setLimit(glm::radians(30.0f), glm::radians(30.0f), glm::radians(20.0f), 0.9f, 0.3f, 1.0f);
                // True turns off contacts between the two jointed bodies. A thigh's capsule starts
                // inside that of the hips, and contacts would push against the joint.
                world.addConstraint(ct.get(), true);
                joints.push_back(std::move(ct));
            }
        }
    }
    ~Raw() {
        // Joints go first, as they refer to the bodies. The upcast gives null for the ground and
        // crates, which are plain collision objects.
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& o : objects) {
            if (auto* b = btRigidBody::upcast(o.get()))
                world.removeRigidBody(b);
            else
                world.removeCollisionObject(o.get());
        }
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }
    void frame(int f) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kRays; ++i) {
            glm::vec3 o, d;
            ray(f, i, o, d);
            btVector3 from(o.x, o.y, o.z), to = from + btVector3(d.x, d.y, d.z) * 100.0f;
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world.rayTest(from, to, cb);
            if (cb.hasHit()) ++hits;
        }
        raySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The crowd steers at the rate ours does (NavWorld::kCrowdStep, every other frame here);
        // in the frame between, each capsule moves on at its agent's velocity.
        const bool steer = f % 2 == 0;
        // One update covers two frames of time, so the crowd's clock keeps pace with the physics.
        if (steer) crowd->update(2.0f * kDt, nullptr);
        for (int i = 0; i < n; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(i);
            // Yaw 0 faces +z, and an agent standing still also gets 0.
            float yaw = std::atan2(ag->vel[0], ag->vel[2]);
            // On odd frames an agent walking at 3.5 m/s is drawn on by 3.5 / 60, about 0.058 m,
            // from its last crowd position.
            const float ahead = steer ? 0.0f : kDt;
            capsules[std::size_t(i)]->setWorldTransform(
                btTransform(btQuaternion(btVector3(0, 1, 0), yaw),
                            btVector3(ag->npos[0] + ag->vel[0] * ahead, ag->npos[1] + 1.0f, ag->npos[2] + ag->vel[2] * ahead)));
        }
        // With zero substeps Bullet takes exactly one step of kDt and carries no leftover time
        // between frames.
        world.stepSimulation(kDt, 0, kDt);
    }
};

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_Chase(benchmark::State& state) {
    Log::setEcho(false);
    int n = int(state.range(0));
    int ragdolls = int(state.range(1));
    double oursTotal = 0, rawTotal = 0, oursRays = 0, rawRays = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Must come before Raw, which borrows the navigation mesh baked in this constructor.
        auto ours = std::make_unique<Ours>(n, ragdolls);
        Raw raw(NavWorld::get().navMesh(), n, ragdolls);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f) raw.frame(f);
        auto t1 = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f) ours->frame(f);
        auto t2 = std::chrono::steady_clock::now();
        // The library's own time covers both runs together, so each is summed apart for the
        // counters.
        rawTotal += seconds(t1 - t0);
        oursTotal += seconds(t2 - t1);
        // Using the hit counts keeps the compiler from dropping the casts as unused work.
        benchmark::DoNotOptimize(raw.hits + ours->hits);
        oursRays += ours->raySeconds;
        rawRays += raw.raySeconds;
        state.PauseTiming();
        ours.reset();
        World::get().reset();
        state.ResumeTiming();
    }
    // Two iterations of 600 frames make 1200, by which the summed seconds are divided and then
    // turned to milliseconds.
    double frames = double(state.iterations()) * kFrames;
    state.counters["ours_ms"] = oursTotal / frames * 1e3;
    state.counters["raw_ms"] = rawTotal / frames * 1e3;
    state.counters["ratio"] = rawTotal > 0 ? oursTotal / rawTotal : 0.0; // at most 0.3 meets the goal
    // Of each frame, the 30 ray casts alone.
    state.counters["ours_rays_ms"] = oursRays / frames * 1e3;
    state.counters["raw_rays_ms"] = rawRays / frames * 1e3;
}
BENCHMARK(BM_Chase)
    ->ArgNames({"agents", "ragdolls"})
    ->Args({50, 0})
    ->Args({200, 0})
    ->Args({500, 0})
    ->Args({50, 20})
    ->Args({200, 20})
    ->Args({500, 20})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// Baking the level's navigation mesh (done once when a scene loads).
void BM_BakeLevel(benchmark::State& state) {
    Log::setEcho(false);
    World::get().reset();
    // No agents or ragdolls, so just the ground and crates remain. Its constructor bakes once
    // outside the timing; the loop then bakes the same level again each time.
    Ours level(0, 0);
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Build());
    World::get().reset();
}
BENCHMARK(BM_BakeLevel)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
