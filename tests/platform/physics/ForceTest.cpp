// Rigid bodies under gravity and forces, and the explosion force's direction and fall-off.

#include <cmath>

#include "tests/platform/physics/PhysicsFixture.h"

namespace gs::test {
namespace {

using ForceFixture = PhysicsFixture;

TEST_F(ForceFixture, ABodyFallsOntoTheFloorAndStops) {
    // The slab is centred at y = -0.5 and 1 thick, so its top lies at y = 0 and a resting ball of
    // radius 0.5 has its centre at y = 0.5.
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* b = ball("Ball", {0, 5, 0}, 0.5f);
    // By now the ball has dropped about 1.23 m to y = 3.77, still clear of the floor. The
    // tolerance of 0.1 covers the gap between stepped integration and the formula.
    run(0.5f);
    // Free fall: about g t^2 / 2 in half a second.
    EXPECT_NEAR(b->transform()->position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    // The whole 4.5 m fall takes about 0.96 s, so most of these three seconds are left for
    // settling.
    run(3.0f);
    EXPECT_NEAR(b->transform()->position().y, 0.5f, 0.05f);
    EXPECT_LT(glm::length(b->GetComponent<Rigidbody>()->velocity()), 0.05f);
}

TEST_F(ForceFixture, KinematicBodiesStayWhereTheirTransformPutsThem) {
    GameObject* b = ball("Ball", {0, 5, 0}, 0.5f);
    auto* rb = b->GetComponent<Rigidbody>();
    rb->isKinematic(true);
    // This impulse must have no effect now, nor be kept for later: if it were released when the
    // body turns dynamic, the ball would shoot up and fail the last check.
    rb->AddForce({0, 1000, 0}, ForceMode::Impulse);
    run(1.0f);
    EXPECT_EQ(b->transform()->position(), glm::vec3(0, 5, 0));
    rb->isKinematic(false);
    run(0.5f);
    // Half a second of free fall from rest at y = 5 ends near 3.77.
    EXPECT_LT(b->transform()->position().y, 4.0f);
}

TEST_F(ForceFixture, ForcesActOverTheNextStepImpulsesAtOnce) {
    // Without gravity, the pushes below are the only source of velocity.
    Physics::gravity({0, 0, 0});
    auto* a = ball("A", {0, 0, 0}, 0.5f, 2.0f)->GetComponent<Rigidbody>();
    auto* b = ball("B", {5, 0, 0}, 0.5f, 2.0f)->GetComponent<Rigidbody>();
    a->AddForce({10, 0, 0});
    b->AddForce({10, 0, 0}, ForceMode::Impulse);
    // A plain force waits for the next step, so nothing has changed yet, while the impulse has
    // already given 10 / 2 kg = 5 m/s.
    EXPECT_NEAR(a->velocity().x, 0.0f, 1e-6f);
    EXPECT_NEAR(b->velocity().x, 5.0f, 1e-4f);
    run(0.02f);
    EXPECT_NEAR(a->velocity().x, 10.0f / 2.0f * 0.02f, 1e-4f);
    run(0.02f);
    EXPECT_NEAR(a->velocity().x, 0.1f, 1e-4f); // the force was spent in one step
}

// The expected share is 1 - d / radius, where d runs from the blast's centre to the nearest point
// of the ball. A ball centred 3 m away has d = 2.5, which with radius 5 gives 0.5.
struct BlastCase {
    const char* name;
    glm::vec3 body; // centre of a ball of radius 0.5
    float radius;   // of the blast
    // Lowers the point the push comes from, for its direction only; the fall-off still uses the
    // real centre.
    float upwards;
    float expectedFalloff; // share of the full force
};

TEST_F(ForceFixture, ExplosionForceFallsOffToTheBodySurfaceAndLiftsWithTheModifier) {
    Physics::gravity({0, 0, 0});
    const glm::vec3 center(0, 0, 0);
    const float power = 100.0f;
    const BlastCase cases[] = {
        {"at the centre's side", {1.5f, 0, 0}, 5, 0, 1.0f - 1.0f / 5.0f},
        {"half way out", {3.0f, 0, 0}, 5, 0, 1.0f - 2.5f / 5.0f},
        {"near the edge", {5.0f, 0, 0}, 5, 0, 1.0f - 4.5f / 5.0f},
        {"surface beyond the radius", {5.6f, 0, 0}, 5, 0, 0.0f},
        {"touching the centre", {0.4f, 0, 0}, 5, 0, 1.0f},
        {"radius zero pushes anything", {40.0f, 0, 0}, 0, 0, 1.0f},
        {"upward modifier tilts only the direction", {3.0f, 0, 0}, 5, 3, 1.0f - 2.5f / 5.0f},
        {"below the blast, lifted anyway", {0, -3.0f, 0}, 5, 6, 1.0f - 2.5f / 5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty world, so balls of earlier cases cannot touch this one.
        World::get().reset();
        auto* rb = ball("Body", c.body, 0.5f, 2.0f)->GetComponent<Rigidbody>();
        rb->AddExplosionForce(power, center, c.radius, c.upwards, ForceMode::Impulse);
        glm::vec3 v = rb->velocity();
        // Impulse over mass, read without running a step: half way out, 100 * 0.5 / 2 = 25 m/s.
        EXPECT_NEAR(glm::length(v), power * c.expectedFalloff / 2.0f, 1e-3f);
        // A zero velocity has no direction and cannot be normalised.
        if (c.expectedFalloff > 0.0f) {
            // With the body at (3, 0, 0) and a modifier of 3, the push comes from (0, -3, 0) and
            // points 45 degrees upwards. With the body at y = -3 and a modifier of 6, it comes
            // from y = -6, so even a body below the blast rises.
            glm::vec3 dir = glm::normalize(c.body - (center - glm::vec3(0, c.upwards, 0)));
            EXPECT_NEAR(glm::dot(glm::normalize(v), dir), 1.0f, 1e-4f);
        }
    }
}

TEST_F(ForceFixture, ExplosionReachesALargeBodyByItsNearSide) {
    Physics::gravity({0, 0, 0});
    // The centre of mass lies 6 m away, but the near face only 4 m.
    GameObject* g = box("Crate", {6, 0, 0}, {4, 1, 1});
    auto* rb = g->AddComponent<Rigidbody>();
    rb->AddExplosionForce(50.0f, {0, 0, 0}, 5.0f, 0.0f, ForceMode::VelocityChange);
    // The near face gives 50 * 0.2 = 10 m/s whatever the mass; measured to the centre, 6 m would
    // exceed the radius and give 0.
    EXPECT_NEAR(rb->velocity().x, 50.0f * (1.0f - 4.0f / 5.0f), 1e-3f);
}

TEST_F(ForceFixture, ChildCollidersMoveWithTheirBody) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->position({0, 3, 0});
    GameObject* lid = GameObject::Create("Lid");
    lid->transform()->SetParent(crate->transform(), false);
    lid->transform()->localPosition({0, 0.5f, 0});
    lid->AddComponent<BoxCollider>()->size({1, 0.2f, 1});
    GameObject* base = GameObject::Create("Base");
    base->transform()->SetParent(crate->transform(), false);
    base->transform()->localPosition({0, -0.5f, 0});
    base->AddComponent<BoxCollider>()->size({1, 0.2f, 1});
    // Added last, so the body must take in child colliders that already exist; the crate has none
    // of its own.
    crate->AddComponent<Rigidbody>();
    run(3.0f);
    // Resting on its base: the base's bottom on the floor, the lid a metre above.
    EXPECT_NEAR(base->transform()->position().y, 0.1f, 0.05f);
    // The tolerance is tight because both pieces are fixed to one body, at local heights 0.5 and
    // -0.5.
    EXPECT_NEAR(lid->transform()->position().y - base->transform()->position().y, 1.0f, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    // The hit names the child that owns the collider, not the crate that carries the body.
    EXPECT_EQ(hit.gameObject(), lid);
}

TEST_F(ForceFixture, RemovingAPieceOfABodyKeepsTheRestWorking) {
    GameObject* crate = GameObject::Create("Crate");
    GameObject* a = GameObject::Create("A");
    a->transform()->SetParent(crate->transform(), false);
    a->AddComponent<BoxCollider>();
    GameObject* b = GameObject::Create("B");
    b->transform()->SetParent(crate->transform(), false);
    b->transform()->localPosition({2, 0, 0});
    b->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>()->isKinematic(true);
    ASSERT_TRUE(Physics::Raycast({2, 5, 0}, {0, -1, 0}, 10.0f));
    World::get().DestroyImmediate(a);
    // No step or sync runs after the removal, so the destroyed piece must leave the queries at
    // once.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 5, 0}, {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.gameObject(), b);
    // Only the body goes; the remaining collider must stay in the world and be found without one.
    World::get().DestroyImmediate(crate->GetComponent<Rigidbody>());
    ASSERT_TRUE(Physics::Raycast({2, 5, 0}, {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.gameObject(), b);
    EXPECT_EQ(hit.rigidbody.get(), nullptr);
}

} // namespace
} // namespace gs::test
