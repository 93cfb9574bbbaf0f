// A flyer on a waypoint path: it follows the points at its speed and calls its end message by
// name when it gets there, once per arrival.

#include "platform/nav/WaypointMover.h"
#include "platform/nav/WaypointPath.h"
#include "tests/platform/nav/NavFixture.h"

namespace gs::test {

class BlowCounter : public Behaviour {
    GS_COMPONENT(BlowCounter, gs::Behaviour)
public:
    int blows = 0;
    double lastAt = -1;
    void DamagetoPlayer() {
        ++blows;
        lastAt = World::get().time();
    }
};
GS_REGISTER_COMPONENT(BlowCounter)
void BlowCounter::Reflect(TypeBuilder<BlowCounter>& t) { t.method("DamagetoPlayer", &BlowCounter::DamagetoPlayer); }

namespace {

class FlightFixture : public NavFixture {
protected:
    void SetUp() override {
        NavFixture::SetUp();
        GameObject* p = GameObject::Create("FlyingPath");
        path = p->AddComponent<WaypointPath>();
        for (glm::vec3 at : {glm::vec3(0, 5, 0), glm::vec3(0, 5, 10), glm::vec3(6, 5, 18)}) {
            GameObject* w = GameObject::Create("Point");
            w->transform()->SetParent(p->transform(), false);
            w->transform()->position(at);
        }
        flyer = GameObject::Create("Flyer");
        counter = flyer->AddComponent<BlowCounter>();
        mover = flyer->AddComponent<WaypointMover>();
        mover->endMessage = "DamagetoPlayer";
    }
    WaypointPath* path = nullptr;
    GameObject* flyer = nullptr;
    BlowCounter* counter = nullptr;
    WaypointMover* mover = nullptr;
};

TEST_F(FlightFixture, FollowsThePathAndCallsTheEndMessageOnArrival) {
    mover->SetPath(path);
    mover->StartMove();
    mover->ChangeSpeed(10.0f); // set after starting, as placements do
    EXPECT_EQ(flyer->transform()->position(), glm::vec3(0, 5, 0));
    frames(15); // 0.5 s at 10 m/s: half way along the first leg
    EXPECT_NEAR(glm::length(flyer->transform()->position() - glm::vec3(0, 5, 5)), 0.0f, 1e-3f);
    EXPECT_GT(glm::dot(flyer->transform()->forward(), glm::vec3(0, 0, 1)), 0.99f);
    // The path is 10 + 10 m long: it arrives after 2 s.
    frames(44);
    EXPECT_EQ(counter->blows, 0);
    frames(2);
    EXPECT_EQ(counter->blows, 1);
    EXPECT_NEAR(glm::length(flyer->transform()->position() - glm::vec3(6, 5, 18)), 0.0f, 1e-3f);
    EXPECT_FALSE(mover->isMoving());
    frames(60);
    EXPECT_EQ(counter->blows, 1);
}

TEST_F(FlightFixture, LoopsCallTheMessageEveryRoundAndStopHalts) {
    mover->pathContainer = path;
    mover->loopType = WaypointLoop::Loop;
    mover->timeBased = true;
    mover->speed = 1.0f; // the whole path in a second
    mover->StartMove();
    frames(3 * 30 + 1);
    EXPECT_EQ(counter->blows, 3);
    mover->Stop();
    glm::vec3 p = flyer->transform()->position();
    frames(30);
    EXPECT_EQ(flyer->transform()->position(), p);
    EXPECT_EQ(counter->blows, 3);
}

TEST_F(FlightFixture, NoPathLogsAndStaysStill) {
    mover->StartMove();
    frames(10);
    EXPECT_FALSE(mover->isMoving());
    EXPECT_EQ(Log::countContaining("no path to follow"), 1u);
}

} // namespace
} // namespace gs::test
