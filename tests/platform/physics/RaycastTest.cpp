// Ray casts, sphere casts and overlap tests on a small shooting range: a floor, a zombie whose
// body and head are two colliders of one kinematic body, a wall behind it, a trigger zone and a
// pane on the "Ignore Raycast" layer.

#include <algorithm>

#include "platform/physics/CharacterController.h"
#include "platform/physics/LayerMask.h"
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
        {"body shot", {0, 0.8f, 0}, {0, 0, 1}, Physics::Infinity, Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal, "Body", "Zombie", 9.7f, {0, 0, -1}},
        {"head shot", {0, 1.8f, 0}, {0, 0, 1}, Physics::Infinity, Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal, "Head", "Zombie_Head", 9.8f, {0, 0, -1}},
        {"mask without the zombie layer", {0, 0.8f, 0}, {0, 0, 1}, Physics::Infinity, noZombies,
         QueryTriggerInteraction::UseGlobal, "Wall", "Untagged", 19.5f, {0, 0, -1}},
        {"out of range", {0, 0.8f, 0}, {0, 0, 1}, 5.0f, Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal, nullptr, nullptr, 0, {}},
        {"straight down, unnormalised direction", {3, 5, 3}, {0, -7, 0}, Physics::Infinity,
         Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "Floor", "Untagged", 5.0f, {0, 1, 0}},
        {"triggers are hit by default", {10, 1, 0}, {0, 0, 1}, Physics::Infinity, Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal, "Zone", "Untagged", 4.0f, {0, 0, -1}},
        {"triggers ignored on request", {10, 1, 0}, {0, 0, 1}, Physics::Infinity, Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::Ignore, "Wall", "Untagged", 19.5f, {0, 0, -1}},
        {"the Ignore Raycast layer is skipped by default", {-5, 1, 0}, {0, 0, 1}, Physics::Infinity,
         Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "Wall", "Untagged", 19.5f, {0, 0, -1}},
        {"unless the mask names it", {-5, 1, 0}, {0, 0, 1}, Physics::Infinity, Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal, "Glass", "Untagged", 4.5f, {0, 0, -1}},
        {"a ray from inside a collider passes out of it", {0, 0.8f, 10}, {0, 0, 1}, Physics::Infinity,
         Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "Wall", "Untagged", 9.5f, {0, 0, -1}},
        {"zero direction", {0, 0.8f, 0}, {0, 0, 0}, Physics::Infinity, Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal, nullptr, nullptr, 0, {}},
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
}

} // namespace
} // namespace gs::test
