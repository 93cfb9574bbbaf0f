// A ledge two metres above the street with a gap in front: only an off-mesh link (a jump) joins
// the two, and agents use it when it is there.

#include "platform/nav/OffMeshLink.h"
#include "tests/platform/nav/NavFixture.h"

namespace gs::test {
namespace {

class LedgeFixture : public NavFixture {
protected:
    void SetUp() override {
        NavFixture::SetUp();
        block("Ledge", {0, 1, -5}, {10, 2, 10}); // top at y = 2, from z = -10 to 0
        floor("Street", {0, 0, 8}, {10, 10});    // from z = 3 to 13
        jumpFrom = GameObject::Create("JumpFrom")->transform();
        jumpFrom->position({0, 2, -0.8f});
        jumpTo = GameObject::Create("JumpTo")->transform();
        jumpTo->position({0, 0, 3.8f});
    }
    OffMeshLink* link(Transform* from, Transform* to) {
        GameObject* g = GameObject::Create("Link");
        auto* l = g->AddComponent<OffMeshLink>();
        l->startTransform = from;
        l->endTransform = to;
        return l;
    }
    Transform* jumpFrom = nullptr;
    Transform* jumpTo = nullptr;
};

TEST_F(LedgeFixture, WithoutALinkTheAgentWaitsAtTheEdge) {
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = agent("Zombie", {0, 2, -6});
    ASSERT_TRUE(a->SetDestination({0, 0, 8}));
    frames(200);
    glm::vec3 p = a->transform()->position();
    EXPECT_NEAR(p.y, 2.0f, 0.3f);
    EXPECT_GT(p.z, -1.5f); // as near as it gets
    EXPECT_EQ(Log::countContaining("destination cannot be reached"), 1u);
}

TEST_F(LedgeFixture, TheAgentJumpsAcrossTheLink) {
    link(jumpFrom, jumpTo);
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = agent("Zombie", {0, 2, -6}, 5.0f);
    ASSERT_TRUE(a->SetDestination({0, 0, 8}));
    bool jumped = false;
    bool arrived = runUntil(20.0f, [&] {
        jumped = jumped || a->isOnOffMeshLink();
        return a->remainingDistance() < 0.1f;
    });
    EXPECT_TRUE(jumped);
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(a->transform()->position().y, 0.0f, 0.3f);
    EXPECT_NEAR(a->transform()->position().z, 8.0f, 0.2f);
    // Links go both ways by default.
    ASSERT_TRUE(a->SetDestination({0, 2, -6}));
    EXPECT_TRUE(runUntil(20.0f, [&] { return a->remainingDistance() < 0.1f; }));
    EXPECT_NEAR(a->transform()->position().y, 2.0f, 0.3f);
}

TEST_F(LedgeFixture, AnAgentNotAllowedToJumpWaits) {
    link(jumpFrom, jumpTo);
    ASSERT_TRUE(NavMesh::Build());
    NavMeshAgent* a = agent("Civilian", {0, 2, -6}, 5.0f);
    a->areaMask = 1 << NavMesh::WalkableArea;
    ASSERT_TRUE(a->SetDestination({0, 0, 8}));
    frames(200);
    EXPECT_NEAR(a->transform()->position().y, 2.0f, 0.3f);
}

TEST_F(LedgeFixture, EndsGivenAfterTheBakeAndSwitchingOff) {
    ASSERT_TRUE(NavMesh::Build());
    // A zombie's own link, handed the placement's ends once it exists.
    OffMeshLink* l = link(nullptr, nullptr);
    frames(1);
    l->startTransform = jumpFrom;
    l->endTransform = jumpTo;
    NavMeshAgent* a = agent("Zombie", {0, 2, -6}, 5.0f);
    ASSERT_TRUE(a->SetDestination({0, 0, 8}));
    EXPECT_TRUE(runUntil(20.0f, [&] { return a->remainingDistance() < 0.1f; }));
    EXPECT_NEAR(a->transform()->position().y, 0.0f, 0.3f);

    l->activated = false;
    frames(1);
    ASSERT_TRUE(a->SetDestination({0, 2, -6}));
    frames(200);
    EXPECT_NEAR(a->transform()->position().y, 0.0f, 0.3f); // stuck in the street now
}

} // namespace
} // namespace gs::test
