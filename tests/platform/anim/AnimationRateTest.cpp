// Bodies posed at a lower rate out of the camera's view: their states and events go on every
// frame, the pose of a posed frame is the exact one, what stands close or in view is exact every
// frame, and the hit boxes are held only while the pose is.

#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "tests/platform/anim/AnimFixture.h"

namespace gs::test {
namespace {

TEST(AnimationRate, FromDistanceAndView) {
    const glm::vec3 eye(0, 1.6f, 0), ahead(0, 0, 1);
    struct Case {
        const char* where;
        glm::vec3 body;
        int every;
    };
    const Case cases[] = {
        {"close ahead", {0, 0, 5}, 1},
        {"close behind", {0, 0, -9}, 1},
        {"at the full-rate edge, behind", {0, 1.6f, -AnimationRate::kFullRateDistance}, 1},
        {"far ahead", {0, 0, 40}, 1},
        {"off to the side but in view", {10, 0, 12}, 1},
        {"beside the view", {15, 0, 0}, AnimationRate::kOutOfViewEvery},
        {"far behind", {0, 0, -40}, AnimationRate::kOutOfViewEvery},
    };
    for (const Case& c : cases) EXPECT_EQ(AnimationRate::every(MainView{eye, ahead}, c.body), c.every) << c.where;
}

class RateFixture : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        auto walk = swing("zombie_walk", 1.0f, 90.0f, true);
        walk->AddEvent(0.5f, "DamagetoPlayer");
        auto c = std::make_shared<AnimatorController>();
        c->name = "walker";
        c->AddState("walk", walk);
        controller = c;
        eye = GameObject::Create("Eye");
        eye->tag("MainCamera");
        eye->transform()->position({0, 1.6f, 0});
    }
    Animator* animate(GameObject* g, bool reduce) {
        auto* a = g->AddComponent<Animator>();
        a->runtimeAnimatorController(controller);
        a->reduceRateWhenFar = reduce;
        return a;
    }
    // A second body like the fixture's, with its own arm.
    GameObject* twin(Transform*& twinArm) {
        GameObject* g = GameObject::Create("Twin");
        twinArm = GameObject::Create("Arm")->transform();
        twinArm->SetParent(g->transform(), false);
        g->AddComponent<BlowListener>();
        return g;
    }
    std::shared_ptr<AnimatorController> controller;
    GameObject* eye = nullptr;
};

TEST_F(RateFixture, ABodyOutOfViewIsPosedEveryFourthFrameAtTheExactPose) {
    body->transform()->position({0, 0, -40}); // behind, far: every 4th frame
    animate(body, true);
    Transform* exactArm = nullptr;
    GameObject* exact = twin(exactArm);
    exact->transform()->position({1, 0, -40});
    animate(exact, false);
    int moves = 0;
    float last = armAngle();
    for (int i = 0; i < 30; ++i) {
        frames(1);
        float now = armAngle();
        if (now != last) {
            ++moves;
            // A posed frame shows the pose of the time reached, as the exact body does.
            EXPECT_NEAR(now, glm::degrees(glm::angle(exactArm->localRotation())), 0.05f) << "frame " << i;
        }
        EXPECT_EQ(body->transform()->followersMayLag(), now == last) << "frame " << i;
        last = now;
    }
    EXPECT_EQ(moves, 8);
    // Events are not held with the pose: the blow lands on the exact body's frame.
    ASSERT_EQ(listener->blows.size(), 1u);
    EXPECT_NEAR(listener->blows[0], exact->GetComponent<BlowListener>()->blows.at(0), 1e-9);
}

TEST_F(RateFixture, ABodyComingCloseIsExactAgainAtOnce) {
    body->transform()->position({0, 0, -30}); // behind: every 4th frame
    animate(body, true);
    frames(2);
    body->transform()->position({0, 0, -4});
    float last = armAngle();
    for (int i = 0; i < 5; ++i) {
        frames(1);
        EXPECT_NE(armAngle(), last) << "frame " << i;
        EXPECT_FALSE(body->transform()->followersMayLag());
        last = armAngle();
    }
}

TEST_F(RateFixture, ASwitchedOffBodyDoesNotHoldItsHitBoxes) {
    // A zombie that dies turns its animator off for the ragdoll: its bodies must follow again.
    body->transform()->position({0, 0, -40});
    Animator* a = animate(body, true);
    frames(2); // played, then held
    ASSERT_TRUE(body->transform()->followersMayLag());
    a->enabled(false);
    EXPECT_FALSE(body->transform()->followersMayLag());
}

TEST_F(RateFixture, WithoutACameraEverythingPlaysEveryFrame) {
    World::get().DestroyImmediate(eye);
    body->transform()->position({0, 0, -40});
    animate(body, true);
    float last = armAngle();
    for (int i = 0; i < 4; ++i) {
        frames(1);
        EXPECT_NE(armAngle(), last) << "frame " << i;
        last = armAngle();
    }
}

TEST_F(RateFixture, TheSameRunPlaysTheSameFrames) {
    // Which frames a crowd plays depends on the scene alone, not on what ran before it.
    auto runOnce = [&] {
        std::vector<float> angles;
        std::vector<Transform*> arms;
        for (int i = 0; i < 4; ++i) {
            Transform* a = nullptr;
            GameObject* g = twin(a);
            g->transform()->position({float(i), 0, -25.0f - 10.0f * float(i)});
            animate(g, true);
            arms.push_back(a);
        }
        for (int f = 0; f < 12; ++f) {
            frames(1);
            for (Transform* a : arms) angles.push_back(glm::degrees(glm::angle(a->localRotation())));
        }
        return angles;
    };
    std::vector<float> first = runOnce();
    TearDown();
    SetUp();
    frames(7); // a different history before the same scene
    EXPECT_EQ(runOnce(), first);
}

} // namespace
} // namespace gs::test
