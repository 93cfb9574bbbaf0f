// Change notices of a transform hierarchy: a change walk stops below a transform whose last change
// nobody has looked at yet, so every way of looking (version, pose, the moved queue, a new watch)
// must make the next change above reach it again.

#include <algorithm>
#include <functional>
#include <vector>

#include <glm/geometric.hpp>

#include "Fixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace gs::test {
namespace {

// A limb: root > arm > hand > finger, each one metre further along +X.
class LimbTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        root = GameObject::Create("Root")->transform();
        arm = child("Arm", root);
        hand = child("Hand", arm);
        finger = child("Finger", hand);
    }
    static Transform* child(const char* name, Transform* parent) {
        Transform* t = GameObject::Create(name)->transform();
        t->SetParent(parent, false);
        t->localPosition({1, 0, 0});
        return t;
    }
    static std::vector<Transform*> takeMoved() {
        std::vector<Transform*> out;
        Transform::TakeMoved(out);
        return out;
    }

public: // the case tables below reach the limb too
    Transform* root = nullptr;
    Transform* arm = nullptr;
    Transform* hand = nullptr;
    Transform* finger = nullptr;
};

TEST_F(LimbTest, AChangeAboveReachesWhatWasLookedAtSinceTheLastOne) {
    struct Seen {
        Transform* who = nullptr;
        unsigned version = 0;
    };
    struct Case {
        const char* look; // what happens between two changes of the arm
        std::function<Seen(LimbTest&)> apply;
    };
    const Case cases[] = {
        {"nothing", [](LimbTest&) { return Seen{}; }},
        {"the finger's version is read",
         [](LimbTest& t) {
             return Seen{t.finger, t.finger->version()};
         }},
        {"the hand's version is read",
         [](LimbTest& t) {
             return Seen{t.hand, t.hand->version()};
         }},
        {"the finger's pose is read", [](LimbTest& t) { return (void)t.finger->position(), Seen{}; }},
        {"the hand's pose is read", [](LimbTest& t) { return (void)t.hand->rotation(), Seen{}; }},
        {"the hand changes itself",
         [](LimbTest& t) {
             return t.hand->localPosition({1, 0, 0}), Seen{};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        arm->localPosition({1, 0, 0});
        (void)finger->position();
        unsigned before = finger->version();

        arm->localPosition({1, 2, 0});
        Seen seen = c.apply(*this);
        arm->localPosition({1, 5, 0});
        if (seen.who) {
            EXPECT_NE(seen.who->version(), seen.version);
        }
        EXPECT_NE(finger->version(), before);
        EXPECT_NEAR(glm::distance(finger->position(), glm::vec3(3, 5, 0)), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(hand->position(), glm::vec3(2, 5, 0)), 0.0f, 1e-5f);
    }
}

TEST_F(LimbTest, AWatchedTransformIsQueuedAgainAfterEachTaking) {
    finger->watch();
    takeMoved();
    root->localPosition({0, 1, 0});
    arm->localPosition({1, 1, 0}); // a second change before the taking queues it once
    EXPECT_EQ(takeMoved(), std::vector<Transform*>{finger});
    root->localPosition({0, 2, 0});
    EXPECT_EQ(takeMoved(), std::vector<Transform*>{finger});

    // Watched only after a change nobody looked at: the next change must still queue it.
    hand->localPosition({1, 3, 0});
    hand->watch();
    root->localPosition({0, 3, 0});
    std::vector<Transform*> moved = takeMoved();
    EXPECT_EQ(moved.size(), 2u);
    EXPECT_NE(std::find(moved.begin(), moved.end(), hand), moved.end());
    finger->unwatch();
    hand->unwatch();
}

TEST_F(LimbTest, ReparentedTransformsFollowTheirNewParent) {
    Transform* other = GameObject::Create("Other")->transform();
    other->position({0, 0, 10});
    arm->localPosition({1, 1, 0}); // unseen change below the arm
    hand->SetParent(other, false);
    unsigned v = finger->version();
    other->position({0, 0, 20});
    EXPECT_NE(finger->version(), v);
    EXPECT_NEAR(glm::distance(finger->position(), glm::vec3(2, 0, 20)), 0.0f, 1e-5f);
}

TEST_F(LimbTest, LettingFollowersLagReachesEveryDescendantAndOnlyThem) {
    arm->followersMayLag(true);
    EXPECT_FALSE(root->followersMayLag());
    EXPECT_TRUE(arm->followersMayLag());
    EXPECT_TRUE(finger->followersMayLag());

    hand->followersMayLag(true); // a flag below a flagged one outlives the upper one
    arm->followersMayLag(false);
    EXPECT_FALSE(arm->followersMayLag());
    EXPECT_TRUE(hand->followersMayLag());
    EXPECT_TRUE(finger->followersMayLag());
    hand->followersMayLag(false);
    EXPECT_FALSE(finger->followersMayLag());

    // Moving under a flagged parent and away from it.
    root->followersMayLag(true);
    Transform* loose = GameObject::Create("Loose")->transform();
    EXPECT_FALSE(loose->followersMayLag());
    loose->SetParent(finger);
    EXPECT_TRUE(loose->followersMayLag());
    hand->SetParent(nullptr);
    EXPECT_FALSE(hand->followersMayLag());
    EXPECT_FALSE(loose->followersMayLag());
    EXPECT_TRUE(arm->followersMayLag());
}

TEST_F(LimbTest, TheScaleVersionMovesWithEveryScaleThatReachesATransform) {
    unsigned v = finger->scaleVersion();
    arm->localPosition({1, 1, 0});
    arm->localRotation(glm::quat(glm::vec3(0, 1, 0)));
    EXPECT_EQ(finger->scaleVersion(), v); // a pose change leaves the scale alone
    root->localScale({2, 2, 2});
    EXPECT_NE(finger->scaleVersion(), v);
    v = finger->scaleVersion();
    Transform* big = GameObject::Create("Big")->transform();
    big->localScale({3, 3, 3});
    hand->SetParent(big);
    EXPECT_NE(finger->scaleVersion(), v);
}

} // namespace
} // namespace gs::test
