// Ray casts, sphere casts and overlap tests on a small shooting range: a floor, a zombie whose
// body and head are two colliders of one kinematic body, a wall behind it, a trigger zone and a
// pane on the "Ignore Raycast" layer.

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include <nlohmann/json.hpp>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace gs::test {
namespace {

constexpr int kZombieLayer = 8;
constexpr int kWallLayer = 9;

class RangeFixture : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        zombie = GameObject::Create("Zombie");
        zombie->transform()->position({0, 0, 10});
        zombie->layer(kZombieLayer);
        zombie->tag("Zombie");
        zombie->AddComponent<Rigidbody>()->isKinematic(true);
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(zombie->transform(), false);
        body->layer(kZombieLayer);
        body->tag("Zombie");
        auto* bc = body->AddComponent<BoxCollider>();
        bc->size({1, 1.6f, 0.6f});
        bc->center({0, 0.8f, 0});
        GameObject* head = GameObject::Create("Head");
        head->transform()->SetParent(zombie->transform(), false);
        head->transform()->localPosition({0, 1.8f, 0});
        head->layer(kZombieLayer);
        head->tag("Zombie_Head");
        head->AddComponent<SphereCollider>()->radius(0.2f);
        box("Wall", {0, 1, 20}, {30, 2, 1}, kWallLayer);
        box("Zone", {10, 1, 5}, {2, 2, 2})->GetComponent<BoxCollider>()->isTrigger(true);
        box("Glass", {-5, 1, 5}, {1, 2, 1}, 2);
    }
    GameObject* zombie = nullptr;
};

struct RayCase {
    const char* name;
    glm::vec3 origin, direction;
    float maxDistance;
    int mask;
    QueryTriggerInteraction triggers;
    const char* hitName; // nullptr: no hit
    const char* hitTag;
    float distance;
    glm::vec3 normal;
};

TEST_F(RangeFixture, RaysReportTheNearestColliderItsObjectTagPointAndNormal) {
    const int noZombies = (1 << 0) | (1 << kWallLayer);
    const RayCase cases[] = {
        {"body shot",
         {0, 0.8f, 0},
         {0, 0, 1},
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal,
         "Body",
         "Zombie",
         9.7f,
         {0, 0, -1}},
        {"head shot",
         {0, 1.8f, 0},
         {0, 0, 1},
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal,
         "Head",
         "Zombie_Head",
         9.8f,
         {0, 0, -1}},
        {"mask without the zombie layer",
         {0, 0.8f, 0},
         {0, 0, 1},
         Physics::Infinity,
         noZombies,
         QueryTriggerInteraction::UseGlobal,
         "Wall",
         "Untagged",
         19.5f,
         {0, 0, -1}},
        {"out of range",
         {0, 0.8f, 0},
         {0, 0, 1},
         5.0f,
         Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal,
         nullptr,
         nullptr,
         0,
         {}},
        {"straight down, unnormalised direction",
         {3, 5, 3},
         {0, -7, 0},
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal,
         "Floor",
         "Untagged",
         5.0f,
         {0, 1, 0}},
        {"triggers are hit by default",
         {10, 1, 0},
         {0, 0, 1},
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal,
         "Zone",
         "Untagged",
         4.0f,
         {0, 0, -1}},
        {"triggers ignored on request",
         {10, 1, 0},
         {0, 0, 1},
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::Ignore,
         "Wall",
         "Untagged",
         19.5f,
         {0, 0, -1}},
        {"the Ignore Raycast layer is skipped by default",
         {-5, 1, 0},
         {0, 0, 1},
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal,
         "Wall",
         "Untagged",
         19.5f,
         {0, 0, -1}},
        {"unless the mask names it",
         {-5, 1, 0},
         {0, 0, 1},
         Physics::Infinity,
         Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal,
         "Glass",
         "Untagged",
         4.5f,
         {0, 0, -1}},
        {"a ray from inside a collider passes out of it",
         {0, 0.8f, 10},
         {0, 0, 1},
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal,
         "Wall",
         "Untagged",
         9.5f,
         {0, 0, -1}},
        {"zero direction",
         {0, 0.8f, 0},
         {0, 0, 0},
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal,
         nullptr,
         nullptr,
         0,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
        EXPECT_EQ(got, c.hitName != nullptr);
        if (!got || !c.hitName) continue;
        ASSERT_TRUE(hit.collider);
        EXPECT_EQ(hit.gameObject()->name(), c.hitName);
        EXPECT_EQ(hit.collider->tag(), c.hitTag);
        EXPECT_EQ(hit.transform.get(), hit.collider->transform());
        EXPECT_NEAR(hit.distance, c.distance, 0.02f);
        glm::vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::length(hit.point - expectedPoint), 0.0f, 0.02f);
        EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-3f);
    }
}

// How far a point lies from the surface of a shape (inside or out), for the shapes the field
// below is built of; 0 for any other shape, which is not judged.
float surfaceGap(const btCollisionShape* shape, const btTransform& at, const btVector3& p) {
    const btVector3 q = at.inverse() * p;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            const btVector3 out(std::max(std::abs(q.x()) - h.x(), 0.0f), std::max(std::abs(q.y()) - h.y(), 0.0f),
                                std::max(std::abs(q.z()) - h.z(), 0.0f));
            if (out.length2() > 0.0f) return out.length();
            return std::min({h.x() - std::abs(q.x()), h.y() - std::abs(q.y()), h.z() - std::abs(q.z())});
        }
        case SPHERE_SHAPE_PROXYTYPE: return std::abs(q.length() - static_cast<const btSphereShape*>(shape)->getRadius());
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* cap = static_cast<const btCapsuleShape*>(shape);
            btVector3 core(0, 0, 0);
            core[cap->getUpAxis()] = std::clamp(q[cap->getUpAxis()], -cap->getHalfHeight(), cap->getHalfHeight());
            return std::abs((q - core).length() - cap->getRadius());
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            float gap = BT_LARGE_FLOAT;
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                gap = std::min(gap, surfaceGap(compound->getChildShape(i), at * compound->getChildTransform(i), p));
            return gap;
        }
        default: return 0.0f;
    }
}

// Ray casts skip the boxes, spheres and capsules a ray passes clear of before asking Bullet, so
// they must find every hit Bullet's own query finds, at the same distance: a field of turned
// boxes, spheres, capsules along each axis and a two-piece body, and seeded rays aimed at them,
// most passing within a few centimetres of an edge. Bullet's own query is no exact oracle:
// its ray test against a convex shape is an iterative cast (the sub-simplex one, which Bullet's
// headers call approximate) that, on a ray grazing an edge, now and then stops short of
// converging and reports a hit at a point well off the shape.
// On x86-64 about one hit in 125 on a turned box lies more than 2 cm off it; which rays stray
// follows the last bit of rounding, so another machine strays on other rays. A hit is therefore
// judged by where it lies (a real one is on a surface): Bullet's strays are not compared, and
// skipping shapes must neither lose a real hit nor bring a stray of its own.
TEST_F(PhysicsFixture, RaysHitWhatBulletsOwnQueryHitsAtTheSameDistance) {
    unsigned seed = 7u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    std::vector<glm::vec3> centres;
    for (int i = 0; i < 24; ++i) {
        GameObject* g = GameObject::Create("Shape" + std::to_string(i));
        const glm::vec3 at(-6.0f + 4.0f * float(i % 4), 0.5f + 1.5f * float(i / 4 % 3), 8.0f + 3.0f * float(i / 12));
        g->transform()->position(at);
        g->transform()->rotation(glm::angleAxis(6.28f * next(), glm::normalize(glm::vec3(next(), next(), next()) + 0.1f)));
        switch (i % 4) {
            case 0: g->AddComponent<BoxCollider>()->size({0.2f + next(), 0.2f + next(), 0.1f + next()}); break;
            case 1: g->AddComponent<SphereCollider>()->radius(0.1f + 0.5f * next()); break;
            default: {
                auto* c = g->AddComponent<CapsuleCollider>();
                c->direction(i % 3);
                c->radius(0.05f + 0.3f * next());
                c->height(c->radius() * 2.0f + 1.5f * next());
                break;
            }
        }
        if (i % 5 == 0) g->AddComponent<Rigidbody>()->isKinematic(true);
        centres.push_back(at);
    }
    // A body of two pieces: Bullet sees one compound shape.
    GameObject* pair = GameObject::Create("Pair");
    pair->transform()->position({0, 2, 4});
    pair->AddComponent<Rigidbody>()->isKinematic(true);
    for (int k = 0; k < 2; ++k) {
        GameObject* piece = GameObject::Create("Piece");
        piece->transform()->SetParent(pair->transform(), false);
        piece->transform()->localPosition({0.6f * float(k), 0, 0});
        piece->AddComponent<SphereCollider>()->radius(0.25f);
    }
    centres.push_back({0, 2, 4});
    Physics::SyncTransforms();

    // Bullet's closest hit where every object counts, as for our query with all layers (the
    // default filter would apply the collision matrix's groups, which ray casts ignore).
    struct Everything : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        bool needsCollision(btBroadphaseProxy*) const override { return true; }
    };
    btCollisionWorld* world = PhysicsWorld::get().world();
    auto onASurface = [world](const btVector3& p) {
        float gap = BT_LARGE_FLOAT;
        for (int i = 0; i < world->getNumCollisionObjects(); ++i) {
            const btCollisionObject* o = world->getCollisionObjectArray()[i];
            gap = std::min(gap, surfaceGap(o->getCollisionShape(), o->getWorldTransform(), p));
        }
        return gap < 0.02f; // Bullet's cast stops within a centimetre of the surface
    };
    int hits = 0, strays = 0;
    for (int r = 0; r < 3000; ++r) {
        const glm::vec3 origin(-10.0f + 20.0f * next(), 0.5f + 4.0f * next(), -20.0f);
        // Aimed at a shape's centre and pushed aside by up to 0.7 m: a good share graze an edge.
        const glm::vec3 aim =
            centres[std::size_t(r) % centres.size()] + glm::vec3(next() - 0.5f, next() - 0.5f, next() - 0.5f) * 1.4f;
        const glm::vec3 dir = glm::normalize(aim - origin);
        RaycastHit hit;
        const bool ours = Physics::Raycast(origin, dir, hit, 100.0f, Physics::AllLayers);
        const btVector3 from = toBt(origin), to = toBt(origin + dir * 100.0f);
        Everything bullet(from, to);
        world->rayTest(from, to, bullet);
        if (ours) ++hits;
        if (bullet.hasHit() && !onASurface(bullet.m_hitPointWorld)) {
            // Bullet's own query strayed; ours asks the same cast, so it may stray too.
            ++strays;
            continue;
        }
        // Skipping shapes adds no stray hit of its own...
        EXPECT_TRUE(!ours || onASurface(toBt(hit.point))) << "ray " << r << " hit off every surface";
        // ...and loses none of Bullet's real hits. Where Bullet misses, ours (on a surface) grazed.
        ASSERT_TRUE(ours || !bullet.hasHit()) << "ray " << r;
        if (!ours || !bullet.hasHit()) continue;
        // The same body. Where Bullet's cast stops depends on the callback's state: on a ray
        // that only grazes a shape two of Bullet's own queries can end far apart, so the distance
        // is compared where the ray meets the surface squarely.
        auto body = [](Collider* c) { return c->attachedRigidbody() ? c->attachedRigidbody()->gameObject() : c->gameObject(); };
        EXPECT_EQ(body(hit.collider.get()), body(PhysicsWorld::get().colliderOf(bullet.m_collisionObject, -1))) << "ray " << r;
        if (std::abs(glm::dot(hit.normal, dir)) > 0.5f) {
            EXPECT_NEAR(hit.distance, float(bullet.m_closestHitFraction) * 100.0f, 0.01f) << "ray " << r;
        }
    }
    EXPECT_LT(strays, 30); // Bullet's query is mostly right, so the comparison means something
    EXPECT_GT(hits, 800);  // the field is hit often enough to mean something...
    EXPECT_LT(hits, 2800); // ...and missed often enough
}

TEST_F(RangeFixture, HitsOnACompoundBodyNameTheRigidbody) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.8f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody.get(), zombie->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.collider->attachedRigidbody(), zombie->GetComponent<Rigidbody>());
}

TEST_F(RangeFixture, RaycastAllListsEveryColliderOnceNearestFirst) {
    auto hits = Physics::RaycastAll({0, 0.8f, 0}, {0, 0, 1}, 100.0f, Physics::AllLayers);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject()->name(), "Body");
    EXPECT_EQ(hits[1].gameObject()->name(), "Wall");
    EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST_F(RangeFixture, TheCollisionMatrixDoesNotHideScenery) {
    // Layers that do not collide with each other must still be visible to ray casts.
    Physics::IgnoreLayerCollision(0, kWallLayer);
    Physics::IgnoreLayerCollision(0, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 5, 3}, {0, -1, 0}, hit, 10.0f, 1 << 0));
    EXPECT_EQ(hit.gameObject()->name(), "Floor");
    ASSERT_TRUE(Physics::Raycast({0, 1.5f, 15}, {0, 0, 1}, hit, 10.0f, 1 << kWallLayer));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
}

TEST_F(RangeFixture, MovedCollidersAreSeenAfterTheNextStepOrASync) {
    run(0.02f);
    zombie->transform()->position({3, 0, 10});
    RaycastHit hit;
    // Queries see the last simulated pose...
    ASSERT_TRUE(Physics::Raycast({3, 0.8f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
    // ...until the world is synchronised.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({3, 0.8f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Body");

    GameObject::Find("Wall")->transform()->position({0, 1, 30});
    Physics::autoSyncTransforms(true);
    ASSERT_TRUE(Physics::Raycast({-3, 0.8f, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 29.5f, 0.02f);
}

TEST_F(RangeFixture, SwitchedOffCollidersAreNotHit) {
    GameObject::Find("Wall")->GetComponent<BoxCollider>()->enabled(false);
    EXPECT_FALSE(Physics::Raycast({5, 1, 0}, {0, 0, 1}, 100.0f));
    GameObject::Find("Wall")->GetComponent<BoxCollider>()->enabled(true);
    EXPECT_TRUE(Physics::Raycast({5, 1, 0}, {0, 0, 1}, 100.0f));
    GameObject::Find("Wall")->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({5, 1, 0}, {0, 0, 1}, 100.0f));
}

TEST_F(RangeFixture, SphereCastFindsWhatARayWouldSlipPast) {
    RaycastHit hit;
    // Half a metre beside the zombie's body: a ray misses, a ball of 0.6 m does not.
    EXPECT_FALSE(Physics::Raycast({1.0f, 0.8f, 0}, {0, 0, 1}, hit, 15.0f, 1 << kZombieLayer));
    ASSERT_TRUE(Physics::SphereCast({1.0f, 0.8f, 0}, 0.6f, {0, 0, 1}, hit, 15.0f, 1 << kZombieLayer));
    EXPECT_EQ(hit.gameObject()->name(), "Body");
    EXPECT_NEAR(hit.point.x, 0.5f, 0.05f);
}

TEST_F(RangeFixture, OverlapSphereReturnsTouchingCollidersOnceWithinTheMask) {
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject()->name());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({0, 1, 10}, 0.9f)), (std::vector<std::string>{"Body", "Head"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 1, 10}, 1.2f)), (std::vector<std::string>{"Body", "Floor", "Head"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 1, 10}, 1.2f, 1 << 0)), (std::vector<std::string>{"Floor"}));
    EXPECT_EQ(names(Physics::OverlapSphere({10, 1, 5}, 0.5f, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
              std::vector<std::string>{});
    EXPECT_EQ(names(Physics::OverlapSphere({10, 1, 5}, 0.5f)), (std::vector<std::string>{"Zone"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 30, 0}, 1.0f).empty());
}

TEST(LayerMaskTest, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    LayerMask::SetLayerName(8, "Zombie");
    EXPECT_EQ(int(LayerMask::GetMask({"Default", "Zombie"})), (1 << 0) | (1 << 8));
    LayerMask m;
    std::string err;
    ASSERT_TRUE(Codec<LayerMask>::load(m, nlohmann::json::parse(R"(["Zombie", 3])"), {}, err)) << err;
    EXPECT_EQ(m.value, (1 << 8) | (1 << 3));
    EXPECT_FALSE(Codec<LayerMask>::load(m, nlohmann::json::parse(R"(["Nowhere"])"), {}, err));
    // Every 32-bit pattern, signed or not; nothing past 32 bits is cut down to one.
    ASSERT_TRUE(Codec<LayerMask>::load(m, nlohmann::json::parse("4294967295"), {}, err)) << err;
    EXPECT_EQ(m.value, -1);
    ASSERT_TRUE(Codec<LayerMask>::load(m, nlohmann::json::parse("-1"), {}, err)) << err;
    EXPECT_EQ(m.value, -1);
    for (const char* bad : {"4294967296", "-2147483649", "[4294967296]", "[32]", "[-1]"}) {
        m.value = 5;
        EXPECT_FALSE(Codec<LayerMask>::load(m, nlohmann::json::parse(bad), {}, err)) << bad;
        EXPECT_EQ(m.value, 5) << bad;
    }
}

} // namespace
} // namespace gs::test
