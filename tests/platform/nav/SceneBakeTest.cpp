// A scene loaded from data bakes its navigation mesh as it arrives, leaving out what a
// NavMeshModifier excludes, and the agent it holds walks round the wall to its stopping distance.

#include "platform/core/Paths.h"
#include "platform/data/SceneManager.h"
#include "platform/nav/NavMeshModifier.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/nav/NavFixture.h"

namespace gs::test {
namespace {

class SceneBakeFixture : public NavFixture {
protected:
    void SetUp() override {
        NavFixture::SetUp();
        saved = Paths::contentDir();
        Paths::setContentDir(std::string(GS_TEST_DATA_DIR) + "/nav");
    }
    void TearDown() override {
        Paths::setContentDir(saved);
        NavFixture::TearDown();
    }
    std::filesystem::path saved;
};

TEST_F(SceneBakeFixture, LoadingASceneBakesItsMesh) {
    // The types the scene names (kept linked by naming them here).
    (void)NavMeshModifier::StaticType();
    (void)CapsuleCollider::StaticType();
    (void)Rigidbody::StaticType();
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("yard", &error)) << error;
    EXPECT_TRUE(NavMesh::hasMesh());
    NavMeshHit hit;
    // The roof was left out: nothing walkable up there.
    EXPECT_FALSE(NavMesh::SamplePosition({10, 3.1f, 10}, hit, 0.5f));
    EXPECT_TRUE(NavMesh::SamplePosition({10, 0, 10}, hit, 0.5f));

    GameObject* zombie = GameObject::Find("Zombie");
    ASSERT_NE(zombie, nullptr);
    NavMeshAgent* agent = zombie->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->stoppingDistance, 2.0f);
    ASSERT_TRUE(agent->SetDestination(GameObject::Find("Player")->transform()->position()));
    EXPECT_TRUE(runUntil(20.0f, [&] { return agent->remainingDistance() <= 2.0f && glm::length(agent->velocity()) < 0.05f; }));
    EXPECT_NEAR(flat(zombie->transform()->position(), {0, 0, 8}), 2.0f, 0.1f);
    // Its kinematic capsule went along: a ray finds it where it stands.
    frames(2);
    RaycastHit ray;
    glm::vec3 p = zombie->transform()->position();
    ASSERT_TRUE(Physics::Raycast(p + glm::vec3(0, 1, -5), {0, 0, 1}, ray));
    EXPECT_EQ(ray.collider->tag(), "Zombie");
}

} // namespace
} // namespace gs::test
