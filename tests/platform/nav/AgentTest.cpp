// Agents on a baked yard: around walls to a target, stopping at their stopping distance, around
// obstacles added while they walk, and what happens with bad positions and empty scenes.

#include <cmath>
#include <vector>

#include "platform/core/Mathf.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/nav/NavFixture.h"

namespace gs::test {
namespace {

class YardFixture : public NavFixture {
protected:
    void SetUp() override {
        NavFixture::SetUp();
        floor("Ground", {0, 0, 0}, {40, 40});
        // A wall across the middle with ways round at both ends.
        block("Wall", {0, 1, 0}, {20, 2, 1});
        ASSERT_TRUE(NavMesh::Build());
    }
    // True when the point lies inside the wall's footprint.
    static bool inWall(const glm::vec3& p) { return std::abs(p.x) < 10.0f && std::abs(p.z) < 0.5f; }
};

TEST_F(YardFixture, TheMeshCoversTheGroundButNotTheWall) {
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({5, 3, 5}, hit, 5.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.25f);
    EXPECT_NEAR(flat(hit.position, {5, 0, 5}), 0.0f, 0.01f);
    // From on top of the wall, the nearest walkable point is beside it.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 3.0f));
    EXPECT_GE(std::abs(hit.position.z), 0.5f + NavMesh::settings().agentRadius - 0.3f);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 30, 0}, hit, 3.0f));

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPath::Status::PathComplete);
    ASSERT_GE(path.corners.size(), 3u); // round one end of the wall
    float longest = 0.0f;
    for (const auto& c : path.corners) longest = std::max(longest, std::abs(c.x));
    EXPECT_GT(longest, 9.9f);
}

TEST_F(YardFixture, AnAgentWalksRoundTheWallAndStopsAtItsStoppingDistance) {
    NavMeshAgent* a = agent("Zombie", {0, 0, -8});
    a->stoppingDistance = 1.5f;
    glm::vec3 target(0, 0, 8);
    ASSERT_TRUE(a->SetDestination(target));
    EXPECT_TRUE(a->hasPath());
    bool crossedWall = false;
    bool arrived = runUntil(30.0f, [&] {
        crossedWall = crossedWall || inWall(a->transform()->position());
        return a->remainingDistance() <= a->stoppingDistance && glm::length(a->velocity()) < 0.05f;
    });
    ASSERT_TRUE(arrived) << "at " << a->transform()->position().x << ", " << a->transform()->position().z;
    EXPECT_FALSE(crossedWall);
    float d = flat(a->transform()->position(), target);
    EXPECT_LE(d, 1.5f + 0.05f);
    EXPECT_GT(d, 1.0f); // it stopped rather than walking on to the target
    // It stays stopped.
    glm::vec3 p = a->transform()->position();
    frames(30);
    EXPECT_LT(glm::length(a->transform()->position() - p), 0.02f);
    // The transform followed the agent and turned the way it walked (towards +z at the end).
    EXPECT_GT(glm::dot(a->transform()->forward(), glm::vec3(0, 0, 1)), 0.0f);
}

// Twenty agents from all round a square, between pillars, to one target. Those that find room
// stop at their stopping distance; the rest stand queued right behind them (a crowd cannot all
// stand on one circle), and nobody walks through a pillar or another agent.
TEST_F(NavFixture, TwentyAgentsGoRoundPillarsAndStopAroundOneTarget) {
    floor("Square", {0, 0, 0}, {60, 60});
    std::vector<glm::vec3> pillars;
    for (int k = 0; k < 8; ++k) {
        float a = float(k) * 3.14159265f / 4.0f;
        pillars.push_back({8.0f * std::cos(a), 1.0f, 8.0f * std::sin(a)});
        block("Pillar", pillars.back(), {2, 2, 2});
    }
    ASSERT_TRUE(NavMesh::Build());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 20; ++i) {
        float a = float(i) * 2.0f * 3.14159265f / 20.0f;
        NavMeshAgent* z = agent("Zombie_" + std::to_string(i), {16.0f * std::cos(a), 0, 16.0f * std::sin(a)}, 4.0f);
        z->stoppingDistance = 3.0f;
        agents.push_back(z);
    }
    const glm::vec3 target(0, 0, 0);
    for (auto* a : agents) ASSERT_TRUE(a->SetDestination(target));
    bool throughPillar = false;
    for (int f = 0; f < int(30.0f / kDt); ++f) {
        World::get().step(kDt);
        for (auto* a : agents)
            for (const auto& p : pillars) {
                glm::vec3 d = a->transform()->position() - p;
                throughPillar = throughPillar || (std::abs(d.x) < 0.9f && std::abs(d.z) < 0.9f);
            }
    }
    EXPECT_FALSE(throughPillar);
    int stopped = 0;
    for (auto* a : agents) {
        SCOPED_TRACE(a->gameObject()->name());
        glm::vec3 p = a->transform()->position();
        float d = flat(p, target);
        EXPECT_LT(glm::length(a->velocity()), 0.3f);
        if (d <= a->stoppingDistance + 0.05f) {
            ++stopped;
            EXPECT_GT(d, 1.5f); // stopped on arrival, not walked on into the middle
            continue;
        }
        // Queued: right behind someone nearer the target.
        bool behind = false;
        for (auto* b : agents)
            if (b != a && flat(b->transform()->position(), target) < d &&
                flat(b->transform()->position(), p) < 2.0f * a->radius() + 0.4f)
                behind = true;
        EXPECT_TRUE(behind) << "at " << d;
        for (auto* b : agents) {
            if (a == b) continue;
            EXPECT_GT(flat(p, b->transform()->position()), 0.6f);
        }
    }
    EXPECT_GE(stopped, 12);
}

// The parameters Detour steers an agent with, or nothing when it is not in the crowd.
const dtCrowdAgentParams* crowdParamsOf(const NavMeshAgent* a) {
    dtCrowd* crowd = NavWorld::get().crowd();
    for (int i = 0; crowd && i < crowd->getAgentCount(); ++i) {
        const dtCrowdAgent* ag = crowd->getAgent(i);
        if (ag->active && ag->params.userData == a) return &ag->params;
    }
    return nullptr;
}
int avoidanceTypeOf(const NavMeshAgent* a) {
    const dtCrowdAgentParams* p = crowdParamsOf(a);
    return p ? p->obstacleAvoidanceType : -1;
}
float lookAheadOf(const NavMeshAgent* a) {
    const dtCrowdAgentParams* p = crowdParamsOf(a);
    return p ? p->collisionQueryRange : -1.0f;
}

// Far from its goal an agent steers with the cheapest avoidance and with its own once near; the
// switch depends on positions only, so two runs of the same crowd walk the same paths.
TEST_F(NavFixture, FarAgentsSteerCheaplyAndTheSameRunGivesTheSamePaths) {
    floor("Square", {0, 0, 0}, {60, 70});
    ASSERT_TRUE(NavMesh::Build());
    auto run = [&](std::vector<int>& kinds) {
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 6; ++i) {
            NavMeshAgent* a = agent("Zombie_" + std::to_string(i), {float(i) * 1.2f - 3.0f, 0, -28.0f}, 5.0f);
            a->obstacleAvoidanceType(ObstacleAvoidanceType::HighQualityObstacleAvoidance);
            a->stoppingDistance = 2.0f;
            agents.push_back(a);
        }
        for (auto* a : agents) EXPECT_TRUE(a->SetDestination({0, 0, 28}));
        frames(2);
        kinds.push_back(avoidanceTypeOf(agents[0]));
        runUntil(20.0f, [&] { return flat(agents[0]->transform()->position(), {0, 0, 28}) < 10.0f; });
        frames(2);
        kinds.push_back(avoidanceTypeOf(agents[0]));
        std::vector<glm::vec3> out;
        for (auto* a : agents) {
            out.push_back(a->transform()->position());
            Destroy(a->gameObject());
        }
        frames(1);
        return out;
    };
    std::vector<int> kinds;
    const std::vector<glm::vec3> first = run(kinds);
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0], NavWorld::kFarAvoidanceType) << "56 m from the goal: the cheapest quality";
    EXPECT_EQ(kinds[1], 3) << "near the goal: its own (high) quality";
    std::vector<int> again;
    const std::vector<glm::vec3> second = run(again);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "agent " << i;
}

// Near their goal, only what the camera cannot see steers cheaply: behind it and more than 10 m
// off. One behind it but close (it can turn and shoot) and one in front keep their own quality,
// and an agent walking out of view picks the cheap one up.
TEST_F(NavFixture, AgentsOutOfTheCamerasViewSteerCheaply) {
    floor("Square", {0, 0, 0}, {60, 60});
    ASSERT_TRUE(NavMesh::Build());
    GameObject* eye = GameObject::Create("Eye");
    eye->tag("MainCamera");
    eye->transform()->position({0, 1.6f, 0}); // looking along +z
    struct Case {
        const char* name;
        glm::vec3 at;
        int kind;
    };
    constexpr int cheap = NavWorld::kFarAvoidanceType;
    const Case cases[] = {
        {"InFront", {0, 0, 15}, 3},
        {"BehindFar", {0, 0, -15}, cheap},
        {"BehindClose", {0, 0, -5}, 3},
        {"BesideFar", {15, 0, -1}, cheap},
    };
    std::vector<NavMeshAgent*> agents;
    for (const Case& c : cases) {
        NavMeshAgent* a = agent(c.name, c.at, 0.5f);
        a->obstacleAvoidanceType(ObstacleAvoidanceType::HighQualityObstacleAvoidance);
        EXPECT_TRUE(a->SetDestination(c.at + glm::vec3(2, 0, 0))); // near the goal throughout
        agents.push_back(a);
    }
    frames(2);
    for (std::size_t i = 0; i < agents.size(); ++i) {
        EXPECT_EQ(avoidanceTypeOf(agents[i]), cases[i].kind) << cases[i].name;
        EXPECT_FLOAT_EQ(lookAheadOf(agents[i]), agents[i]->radius() * (cases[i].kind == cheap ? 6.0f : 12.0f)) << cases[i].name;
    }
    // The camera turns round: what was behind it is in view now, and the reverse.
    eye->transform()->rotation(Quaternion::Euler(0, 180, 0));
    frames(1);
    EXPECT_EQ(avoidanceTypeOf(agents[0]), cheap) << "InFront, now behind";
    EXPECT_EQ(avoidanceTypeOf(agents[1]), 3) << "BehindFar, now in view";
    // Without a camera nothing counts as unseen.
    Destroy(eye);
    frames(1);
    for (std::size_t i = 0; i < agents.size(); ++i) EXPECT_EQ(avoidanceTypeOf(agents[i]), 3) << cases[i].name;
}

// Far agents steer on one crowd step in four and glide along the mesh between: a crowd sent
// 60 m through a row of crates, so that most of the way it is far and taking turns, still keeps
// out of the crates and off each other, and arrives. On each step at most a quarter of the far
// agents change their course (all of them would, steering every step).
TEST_F(NavFixture, FarAgentsTakingTurnsToSteerKeepOffCratesAndEachOtherAndArrive) {
    floor("Field", {0, 0, 0}, {40, 80});
    std::vector<glm::vec3> crates;
    for (int k = 0; k < 5; ++k) {
        crates.push_back({-12.0f + 6.0f * float(k), 1.0f, -5.0f});
        block("Crate", crates.back(), {3, 2, 3});
    }
    ASSERT_TRUE(NavMesh::Build());
    const glm::vec3 target(0, 0, 32);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 16; ++i) {
        NavMeshAgent* a = agent("Zombie_" + std::to_string(i), {float(i % 8) * 2.0f - 7.0f, 0, -32.0f - 2.0f * float(i / 8)});
        a->stoppingDistance = 2.0f;
        EXPECT_TRUE(a->SetDestination(target));
        agents.push_back(a);
    }
    frames(2);
    int mostSteering = 0;
    float closest = 1e9f;
    bool inCrate = false;
    for (int f = 0; f < int(40.0f / kDt); ++f) {
        std::vector<glm::vec3> before;
        for (auto* a : agents) before.push_back(a->desiredVelocity());
        World::get().step(kDt);
        int steering = 0, far = 0;
        for (std::size_t i = 0; i < agents.size(); ++i) {
            const glm::vec3 p = agents[i]->transform()->position();
            for (const auto& c : crates) inCrate = inCrate || (std::abs(p.x - c.x) < 1.45f && std::abs(p.z - c.z) < 1.45f);
            for (std::size_t j = 0; j < i; ++j) closest = std::min(closest, flat(p, agents[j]->transform()->position()));
            if (flat(p, target) < 25.0f) continue; // counted only well beyond the far distance
            ++far;
            steering += agents[i]->desiredVelocity() != before[i] ? 1 : 0;
        }
        if (far == int(agents.size())) mostSteering = std::max(mostSteering, steering);
    }
    EXPECT_FALSE(inCrate);
    EXPECT_GT(closest, 0.6f) << "two agents of radius 0.5 pressed into each other";
    EXPECT_LE(mostSteering, 4) << "a quarter of the far crowd steers on a step";
    for (auto* a : agents) {
        SCOPED_TRACE(a->gameObject()->name());
        EXPECT_LT(flat(a->transform()->position(), target), 7.0f);
    }
}

TEST_F(YardFixture, ACarvingObstacleAddedOnTheWayIsWalkedAround) {
    // A corridor of the yard's west half, then a body dropped across it.
    NavMeshAgent* a = agent("Zombie", {-15, 0, -10});
    ASSERT_TRUE(a->SetDestination({-15, 0, -2}));
    frames(5);
    GameObject* body = GameObject::Create("Body");
    body->transform()->position({-15, 0.5f, -5});
    auto* o = body->AddComponent<NavMeshObstacle>();
    o->shape = NavMeshObstacleShape::Box;
    o->size = {3, 1, 1};
    o->carving = true;
    bool touched = false;
    bool arrived = runUntil(20.0f, [&] {
        glm::vec3 p = a->transform()->position();
        touched = touched || (std::abs(p.x + 15.0f) < 1.5f + 0.3f && std::abs(p.z + 5.0f) < 0.5f + 0.3f);
        return a->remainingDistance() < 0.1f;
    });
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(touched);
}

TEST_F(YardFixture, APlainObstacleIsSteeredAround) {
    NavMeshAgent* a = agent("Zombie", {15, 0, -12});
    GameObject* body = GameObject::Create("Body");
    body->transform()->position({15, 0, -6});
    auto* o = body->AddComponent<NavMeshObstacle>();
    o->radius = 0.6f;
    ASSERT_TRUE(a->SetDestination({15, 0, -2}));
    float closest = 1e9f;
    bool arrived = runUntil(20.0f, [&] {
        closest = std::min(closest, flat(a->transform()->position(), {15, 0, -6}));
        return a->remainingDistance() < 0.1f;
    });
    EXPECT_TRUE(arrived);
    EXPECT_GT(closest, 0.6f + a->radius() - 0.2f);
    EXPECT_EQ(body->transform()->position(), glm::vec3(15, 0, -6));
}

TEST_F(YardFixture, SpeedZeroStopsAndStoppedAgentsResume) {
    NavMeshAgent* a = agent("Zombie", {-15, 0, 5});
    ASSERT_TRUE(a->SetDestination({-15, 0, 15}));
    frames(15);
    a->speed(0.0f);
    frames(30);
    glm::vec3 p = a->transform()->position();
    frames(30);
    EXPECT_LT(glm::length(a->transform()->position() - p), 0.05f);
    a->speed(3.5f);
    a->isStopped(true);
    frames(30);
    EXPECT_LT(glm::length(a->transform()->position() - p), 0.2f);
    a->isStopped(false);
    EXPECT_TRUE(runUntil(10.0f, [&] { return a->remainingDistance() < 0.1f; }));
}

TEST_F(YardFixture, MovingTheTransformTeleportsAndDisablingForgetsThePath) {
    NavMeshAgent* a = agent("Zombie", {-15, 0, 5});
    ASSERT_TRUE(a->SetDestination({-15, 0, 15}));
    frames(10);
    a->transform()->position({15, 0, 5});
    frames(2);
    EXPECT_LT(flat(a->transform()->position(), {15, 0, 5}), 0.5f);
    a->enabled(false);
    EXPECT_FALSE(a->hasPath());
    glm::vec3 p = a->transform()->position();
    frames(30);
    EXPECT_EQ(a->transform()->position(), p);
    a->enabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
}

// The crowd steers at most 30 times a second. At 60 frames a second an agent still moves every
// frame, at the pace of the last step between steps; where it stands after each step is where a
// 30-frame run has it; it stops without creeping on and a teleport between steps holds.
TEST_F(YardFixture, AtSixtyFramesTheCrowdStepsEveryOtherFrameAndAgentsMoveEveryFrame) {
    NavMeshAgent* a = nullptr;
    auto walk = [&a](float dt, int frames) {
        World::get().reset();
        NavMesh::Clear();
        floor("Ground", {0, 0, 0}, {40, 40});
        block("Wall", {0, 1, 0}, {20, 2, 1});
        EXPECT_TRUE(NavMesh::Build());
        a = agent("Zombie", {-15, 0, -8});
        EXPECT_TRUE(a->SetDestination({-15, 0, 8}));
        std::vector<glm::vec3> at;
        for (int i = 0; i < frames; ++i) {
            World::get().step(dt);
            at.push_back(a->transform()->position());
        }
        return at;
    };
    const std::vector<glm::vec3> slow = walk(1.0f / 30.0f, 60);
    const std::vector<glm::vec3> fast = walk(1.0f / 60.0f, 120);
    // The first step comes at once; then every other frame, on the frames a 30-frame run ends.
    for (int i = 0; i < 60; ++i)
        EXPECT_LT(glm::length(fast[std::size_t(2 * i + 1)] - slow[std::size_t(i)]), 0.02f) << "step " << i;
    int still = 0;
    for (std::size_t i = 20; i + 1 < fast.size(); ++i) {
        const float d = flat(fast[i + 1], fast[i]);
        still += d < 1e-4f ? 1 : 0;
        // Between steps at the last step's pace: the two frames of a step move alike.
        if (i % 2 == 1) {
            EXPECT_NEAR(d, flat(fast[i], fast[i - 1]), 0.01f) << "frame " << i;
        }
    }
    EXPECT_EQ(still, 0) << "walking, the agent moves every frame";

    // Arrived, it stays: no frame carries it on past where the crowd stopped it.
    a->stoppingDistance = 1.0f;
    bool arrived = false;
    for (int i = 0; i < 1200 && !arrived; ++i) {
        World::get().step(1.0f / 60.0f);
        arrived = !a->hasPath() || (a->remainingDistance() <= 1.0f && glm::length(a->velocity()) < 0.05f);
    }
    ASSERT_TRUE(arrived);
    for (int i = 0; i < 4; ++i) World::get().step(1.0f / 60.0f);
    const glm::vec3 stopped = a->transform()->position();
    for (int i = 0; i < 30; ++i) World::get().step(1.0f / 60.0f);
    EXPECT_LT(glm::length(a->transform()->position() - stopped), 0.02f);

    // A teleport on a frame between steps is where the agent stands, and it walks on from there.
    a->SetDestination({15, 0, -8});
    for (int i = 0; i < 3; ++i) World::get().step(1.0f / 60.0f); // ends between two steps
    a->transform()->position({15, 0, 8});
    World::get().step(1.0f / 60.0f);
    EXPECT_LT(flat(a->transform()->position(), {15, 0, 8}), 0.2f);
}

TEST_F(YardFixture, OffMeshPositionsGoToTheNearestPointAndAreLoggedOnce) {
    NavMeshAgent* a = agent("Zombie", {-15, 0, 25}); // beyond the ground's edge
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_LT(a->transform()->position().z, 20.0f);
    EXPECT_EQ(Log::countContaining("is not on the navigation mesh"), 1u);

    ASSERT_TRUE(a->SetDestination({-15, 0, -30})); // beyond the other edge
    EXPECT_TRUE(a->SetDestination({-14, 0, -30})); // again: no second line
    EXPECT_EQ(Log::countContaining("is off the navigation mesh; going to the nearest reachable point"), 1u);
    EXPECT_GT(a->destination().z, -20.0f);
    EXPECT_TRUE(runUntil(30.0f, [&] { return a->remainingDistance() < 0.1f; }));
    EXPECT_NEAR(a->transform()->position().z, a->destination().z, 0.2f);
}

TEST_F(NavFixture, ASceneWithNothingWalkableWarnsAndAgentsStayPut) {
    // Only a moving body and a trigger: neither is ground.
    GameObject* crate = block("Crate", {0, 0, 0}, {10, 1, 10});
    crate->AddComponent<Rigidbody>()->isKinematic(true);
    block("Zone", {20, 0, 0}, {10, 1, 10})->GetComponent<BoxCollider>()->isTrigger(true);
    EXPECT_FALSE(NavMesh::Build());
    EXPECT_FALSE(NavMesh::hasMesh());
    EXPECT_EQ(Log::countContaining("NavMesh: no walkable geometry"), 1u);
    NavMeshAgent* a = agent("Zombie", {1, 2, 1});
    EXPECT_FALSE(a->SetDestination({5, 0, 5}));
    EXPECT_FALSE(a->SetDestination({6, 0, 5}));
    EXPECT_EQ(Log::countContaining("no navigation mesh; it stays where it is"), 1u);
    frames(30);
    EXPECT_EQ(a->transform()->position(), glm::vec3(1, 2, 1));
}

TEST_F(NavFixture, AgentsMadeBeforeTheBakeJoinIt) {
    floor("Ground", {0, 0, 0}, {20, 20});
    NavMeshAgent* a = agent("Zombie", {0, 0.3f, 0});
    EXPECT_FALSE(a->isOnNavMesh());
    ASSERT_TRUE(NavMesh::Build());
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_NEAR(a->transform()->position().y, 0.0f, 0.25f);
    ASSERT_TRUE(a->SetDestination({5, 0, 5}));
    EXPECT_TRUE(runUntil(10.0f, [&] { return a->remainingDistance() < 0.1f; }));
}

} // namespace
} // namespace gs::test
