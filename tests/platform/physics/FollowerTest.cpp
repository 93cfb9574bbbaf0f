// Bodies that follow their transforms (hit boxes on the bones of a walking body): the world reads
// only what moved, so these cases move them in every way a pose can change and require that
// queries, velocities and layer filters see it.

#include <functional>
#include <string>

#include "tests/platform/physics/PhysicsFixture.h"

namespace gs::test {
namespace {

constexpr int kZombieLayer = 8;

// A walker: a root without physics, a hip bone and a chest bone below it, each with a kinematic
// hit box, standing 10 m down +Z from the origin.
class WalkerFixture : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        box("Floor", {0, -0.5f, 0}, {60, 1, 60});
        root = GameObject::Create("Walker");
        root->transform()->position({0, 0, 10});
        hip = bone("Hip", root->transform(), {0, 1.0f, 0});
        chest = bone("Chest", hip, {0, 0.6f, 0});
        run(0.02f);
    }
    Transform* bone(const char* name, Transform* parent, const glm::vec3& at) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(parent, false);
        g->transform()->localPosition(at);
        g->layer(kZombieLayer);
        g->AddComponent<SphereCollider>()->radius(0.25f);
        g->AddComponent<Rigidbody>()->isKinematic(true);
        return g->transform();
    }
    // The name of what a ray along +Z from x = `x`, at `height`, hits first ("" for nothing).
    static std::string hitAlongZ(float x, float height) {
        RaycastHit hit;
        if (!Physics::Raycast({x, height, 0}, {0, 0, 1}, hit, 50.0f)) return "";
        return hit.gameObject()->name();
    }
    // The name of what a ray straight down onto `p` from 5 m above hits first.
    static std::string nameBelow(const glm::vec3& p) {
        RaycastHit hit;
        if (!Physics::Raycast({p.x, 5.0f, p.z}, {0, -1, 0}, hit, 10.0f)) return "";
        return hit.gameObject()->name();
    }
    GameObject* root = nullptr;
    Transform* hip = nullptr;
    Transform* chest = nullptr;
};

TEST_F(WalkerFixture, BonesMovedThroughAnAncestorAreWhereTheRaysLook) {
    struct Move {
        const char* how;
        std::function<void()> apply;
    };
    const Move moves[] = {
        {"the root walks",
         [&] {
             root->transform()->position({2, 0, 10});
         }},
        {"the hip sways",
         [&] {
             hip->localPosition({1, 1.0f, 0});
         }},
        {"the root turns about the origin",
         [&] {
             root->transform()->RotateAround({0, 0, 0}, {0, 1, 0}, 90.0f);
         }},
        {"the hip bends",
         [&] {
             hip->localEulerAngles({0, 0, 60});
         }},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.how);
        glm::vec3 before = chest->position();
        m.apply();
        glm::vec3 now = chest->position();
        ASSERT_GT(glm::length(now - before), 0.5f);
        // Inside a step the moved boxes are refreshed together with the others.
        run(0.02f);
        EXPECT_EQ(nameBelow(now), "Chest");
        EXPECT_NE(nameBelow(before), "Chest");
    }
}

TEST_F(WalkerFixture, AMoveBetweenStepsIsSeenByASyncAndAStepAlike) {
    root->transform()->position({4, 0, 10});
    Physics::SyncTransforms(); // outside a step: the box is refreshed at once
    EXPECT_EQ(hitAlongZ(4, 1.6f), "Chest");
    EXPECT_EQ(hitAlongZ(4, 1.0f), "Hip");
    // A body re-parented under a moved parent follows its new parent.
    GameObject* other = GameObject::Create("Other");
    other->transform()->position({-6, 0, 10});
    run(0.02f);
    chest->SetParent(other->transform(), false);
    run(0.02f);
    EXPECT_EQ(hitAlongZ(-6, 0.6f), "Chest");
    EXPECT_EQ(hitAlongZ(4, 1.6f), "");
}

TEST_F(WalkerFixture, AKinematicBodyThatStopsHasNoSpeedLeft) {
    // A step's kinematic speed comes from its move since the last step; once it rests, the next
    // step must bring the speed back to zero, or it would shove whatever it touches.
    auto* rb = chest->gameObject()->GetComponent<Rigidbody>();
    float dt = World::get().fixedDeltaTime();
    root->transform()->position({0.5f, 0, 10});
    run(dt);
    EXPECT_NEAR(rb->velocity().x, 0.5f / dt, 0.5f);
    run(dt);
    EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 1e-4f);
}

TEST_F(WalkerFixture, AMoveSyncedBeforeTheStepStillCountsTowardsItsSpeed) {
    // Half the move is read by a query's sync between steps, half by the step itself: the
    // step's speed covers both.
    auto* rb = chest->gameObject()->GetComponent<Rigidbody>();
    float dt = World::get().fixedDeltaTime();
    root->transform()->position({0.25f, 0, 10});
    Physics::SyncTransforms();
    root->transform()->position({0.5f, 0, 10});
    run(dt);
    EXPECT_NEAR(rb->velocity().x, 0.5f / dt, 0.5f);
}

TEST_F(WalkerFixture, ASpeedAskedAfterTheNextMoveIsStillTheLastSteps) {
    // The step's speed is worked out late; a move synced in between must not leak into it.
    auto* rb = chest->gameObject()->GetComponent<Rigidbody>();
    float dt = World::get().fixedDeltaTime();
    root->transform()->position({0.5f, 0, 10});
    run(dt);
    root->transform()->position({0.7f, 0, 10});
    Physics::SyncTransforms();
    EXPECT_NEAR(rb->velocity().x, 0.5f / dt, 0.5f);
    run(dt); // and the next step's speed is its own move
    EXPECT_NEAR(rb->velocity().x, 0.2f / dt, 0.5f);
}

TEST_F(PhysicsFixture, ACrateRidesAKinematicPlatformByItsSpeed) {
    // Friction carries the crate only if the solver knows the platform's speed: a platform
    // moved by its transform with no speed would slide out from under it.
    GameObject* platform = box("Platform", {0, 0, 0}, {8, 0.5f, 8});
    platform->AddComponent<Rigidbody>()->isKinematic(true);
    GameObject* crate = box("Crate", {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    crate->AddComponent<Rigidbody>()->mass(1.0f);
    run(0.5f); // settle
    float start = crate->transform()->position().x;
    float dt = World::get().fixedDeltaTime();
    for (int i = 1; i <= 50; ++i) {
        platform->transform()->position({0.02f * float(i), 0, 0}); // 1 m in 50 steps
        World::get().step(dt);
    }
    EXPECT_GT(crate->transform()->position().x - start, 0.6f);
}

TEST_F(WalkerFixture, AnAncestorsScaleResizesTheHitBoxes) {
    // The chest's sphere (0.25 m) grows with the walker: 0.4 m aside it is hit only when
    // rebuilt at twice its size.
    EXPECT_EQ(hitAlongZ(0.4f, 1.6f), "");
    root->transform()->localScale({2, 2, 2});
    run(0.02f);
    EXPECT_EQ(hitAlongZ(0.4f, 3.2f), "Chest");
}

TEST_F(WalkerFixture, ALayerChangeStillFiltersQueries) {
    chest->gameObject()->layer(kZombieLayer + 1);
    run(0.02f);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 1.6f, 0}, {0, 0, 1}, hit, 50.0f, 1 << kZombieLayer));
    ASSERT_TRUE(Physics::Raycast({0, 1.6f, 0}, {0, 0, 1}, hit, 50.0f, 1 << (kZombieLayer + 1)));
    EXPECT_EQ(hit.gameObject()->name(), "Chest");
}

TEST_F(WalkerFixture, HeldBodiesKeepTheirPoseUntilReleased) {
    // A far body played at a lower rate holds its hit boxes between played frames.
    root->transform()->followersMayLag(true);
    root->transform()->position({3, 0, 10});
    run(0.02f);
    EXPECT_EQ(hitAlongZ(0, 1.6f), "Chest");
    EXPECT_EQ(hitAlongZ(3, 1.6f), "");
    root->transform()->followersMayLag(false);
    run(0.02f); // released without moving again: the held move is not lost
    EXPECT_EQ(hitAlongZ(3, 1.6f), "Chest");
    EXPECT_EQ(hitAlongZ(0, 1.6f), "");
}

TEST_F(WalkerFixture, DestroyingAMovedBoneBeforeTheStepIsHarmless) {
    root->transform()->position({2, 0, 10});
    World::get().DestroyImmediate(chest->gameObject());
    run(0.02f);
    EXPECT_EQ(hitAlongZ(2, 1.6f), "");
    EXPECT_EQ(hitAlongZ(2, 1.0f), "Hip");
}

} // namespace
} // namespace gs::test
