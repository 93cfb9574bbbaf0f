// The walking capsule: grounded on a floor, stopped by walls, sliding along them, stepping onto
// low ledges but not high ones, and reporting ceilings.

#include "platform/physics/CharacterController.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace gs::test {
namespace {

class CharacterFixture : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        box("Wall", {5.5f, 2, 0}, {1, 4, 20}); // inner face at x = 5
        player = GameObject::Create("Player");
        player->transform()->position({0, 0.5f, 0});
        cc = player->AddComponent<CharacterController>();
        cc->height(2.0f);
        cc->radius(0.5f);
        cc->center({0, 1, 0});
    }
    // One frame's move, as game code does it: in Update, with the frame time.
    CollisionFlags frameMove(const glm::vec3& velocity) {
        CollisionFlags f = cc->Move(velocity * dt);
        World::get().step(dt);
        return f;
    }
    const float dt = 0.02f;
    GameObject* player = nullptr;
    CharacterController* cc = nullptr;
};

TEST_F(CharacterFixture, FallsOntoTheFloorAndIsGrounded) {
    EXPECT_FALSE(cc->isGrounded());
    for (int i = 0; i < 20; ++i) frameMove({0, -5, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(player->transform()->position().y, cc->skinWidth, 0.02f);
    EXPECT_NEAR(cc->velocity().y, 0.0f, 1e-3f);
    // Pushing down while standing keeps it grounded and in place.
    CollisionFlags f = frameMove({0, -5, 0});
    EXPECT_TRUE(any(f & CollisionFlags::Below));
    EXPECT_NEAR(player->transform()->position().y, cc->skinWidth, 0.02f);
}

TEST_F(CharacterFixture, AWallStopsItAndItSlidesAlong) {
    for (int i = 0; i < 10; ++i) frameMove({0, -5, 0});
    CollisionFlags last = CollisionFlags::None;
    for (int i = 0; i < 100; ++i) last = frameMove({4, -1, 0});
    glm::vec3 p = player->transform()->position();
    EXPECT_NEAR(p.x, 5.0f - cc->radius() - cc->skinWidth, 0.03f);
    EXPECT_TRUE(any(last & CollisionFlags::Sides));
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->velocity().x, 0.0f, 0.05f);
    // Pressing diagonally into the wall still moves it along the wall.
    float z0 = p.z;
    for (int i = 0; i < 25; ++i) frameMove({4, -1, 4});
    EXPECT_NEAR(player->transform()->position().z - z0, 4.0f * 25 * dt, 0.1f);
    EXPECT_NEAR(player->transform()->position().x, p.x, 0.03f);
}

TEST_F(CharacterFixture, StepsOntoLowLedgesOnly) {
    box("Kerb", {0, 0.1f, 3.5f}, {4, 0.2f, 1});   // 0.2 m: below the step offset
    box("Ledge", {-8, 0.3f, 3.5f}, {4, 0.6f, 1}); // 0.6 m: too high
    for (int i = 0; i < 10; ++i) frameMove({0, -5, 0});
    for (int i = 0; i < 100; ++i) frameMove({0, -2, 2});
    EXPECT_GT(player->transform()->position().z, 3.5f);

    player->transform()->position({-8, 0.5f, 0});
    for (int i = 0; i < 10; ++i) frameMove({0, -5, 0});
    for (int i = 0; i < 100; ++i) frameMove({0, -2, 2});
    // Stopped at the ledge's face (within the skin), never into it.
    EXPECT_LE(player->transform()->position().z, 3.0f - 0.5f + 1e-3f);
    EXPECT_GT(player->transform()->position().z, 3.0f - 0.5f - cc->skinWidth - 0.03f);
    EXPECT_LT(player->transform()->position().y, 0.2f);
}

TEST_F(CharacterFixture, HeadsHitTheCeiling) {
    box("Ceiling", {0, 2.6f, 0}, {4, 0.2f, 4}); // underside at 2.5
    for (int i = 0; i < 10; ++i) frameMove({0, -5, 0});
    CollisionFlags f = frameMove({0, 30, 0});
    EXPECT_TRUE(any(f & CollisionFlags::Above));
    EXPECT_LT(player->transform()->position().y + 2.0f, 2.5f);
}

TEST_F(CharacterFixture, RaysSeeTheCapsuleAndHeightChangesApply) {
    for (int i = 0; i < 10; ++i) frameMove({0, -5, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.5f, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), player);
    // Crouched: the capsule no longer reaches 1.5 m.
    cc->height(1.0f);
    cc->center({0, 0.5f, 0});
    EXPECT_FALSE(Physics::Raycast({0, 1.5f, -5}, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::Raycast({0, 0.8f, -5}, {0, 0, 1}, hit));
    // A disabled controller moves freely through everything.
    cc->enabled(false);
    cc->Move({10, 0, 0});
    EXPECT_NEAR(player->transform()->position().x, 10.0f, 1e-4f);
}

} // namespace
} // namespace gs::test
