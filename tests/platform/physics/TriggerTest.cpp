// Trigger contacts reach every component of both objects, with the other collider (and so its
// tag), once on entry and once on exit.

#include <string>
#include <vector>

#include "platform/physics/CapsuleCollider.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace gs::test {

// Writes down what it hears.
class TriggerLog : public Component {
    GS_COMPONENT(TriggerLog, gs::Component)
public:
    std::vector<std::string> events;
    // Both callbacks build their text at once from the collider they are given, so the log keeps
    // no pointer to an object that a test may destroy later.
    void OnTriggerEnter(Collider* other) override {
        events.push_back("enter " + other->gameObject()->name() + " " + other->tag());
    }
    void OnTriggerExit(Collider* other) override { events.push_back("exit " + other->gameObject()->name()); }
};
GS_REGISTER_COMPONENT(TriggerLog)
void TriggerLog::Reflect(TypeBuilder<TriggerLog>&) {}

namespace {

class TriggerFixture : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // Without gravity only the tests move things. The falling test sets its own gravity after
        // this has run.
        Physics::gravity({0, 0, 0});
        door = box("Door", {0, 1, 0}, {2, 2, 0.5f});
        door->GetComponent<BoxCollider>()->isTrigger(true);
        doorLog = door->AddComponent<TriggerLog>();
    }
    GameObject* walker(const std::string& name, const std::string& tag, bool withBody) {
        GameObject* g = GameObject::Create(name);
        g->tag(tag);
        // Starts 5 m in front of the door, clear of it, so adding the collider and the body causes
        // no contact.
        g->transform()->position({0, 1, -5});
        auto* c = g->AddComponent<CapsuleCollider>();
        c->radius(0.3f);
        c->height(1.8f);
        // The kinematic body is what makes the object count for triggers; without it the collider
        // is plain scenery.
        if (withBody) g->AddComponent<Rigidbody>()->isKinematic(true);
        return g;
    }
    // Walks the object across the door's trigger in steps of 0.25 m.
    void walkThrough(GameObject* g) {
        // 0.25 has an exact float value, so the loop really reaches z = 5. Each step is shorter
        // than the capsule's 0.6 m diameter, so the walker cannot jump over the trigger between
        // two steps.
        for (float z = -5; z <= 5; z += 0.25f) {
            g->transform()->position({0, 1, z});
            run(0.02f);
        }
    }
    GameObject* door = nullptr;
    TriggerLog* doorLog = nullptr;
};

TEST_F(TriggerFixture, AKinematicBodyEntersAndLeavesOnce) {
    GameObject* z = walker("Zombie_3", "Zombie", true);
    auto* zlog = z->AddComponent<TriggerLog>();
    walkThrough(z);
    EXPECT_EQ(doorLog->events, (std::vector<std::string>{"enter Zombie_3 Zombie", "exit Zombie_3"}));
    EXPECT_EQ(zlog->events, (std::vector<std::string>{"enter Door Untagged", "exit Door"}));
}

TEST_F(TriggerFixture, SceneryMovedIntoATriggerIsNotReported) {
    walkThrough(walker("Crate", "Untagged", false));
    EXPECT_TRUE(doorLog->events.empty());
}

TEST_F(TriggerFixture, FallingBodiesAndChildCollidersReport) {
    Physics::gravity({0, -9.81f, 0});
    GameObject* rock = GameObject::Create("Rock");
    rock->transform()->position({0, 6, 0});
    rock->AddComponent<Rigidbody>();
    GameObject* shell = GameObject::Create("Shell");
    shell->tag("Zombie_Head");
    shell->transform()->SetParent(rock->transform(), false);
    shell->AddComponent<SphereCollider>()->radius(0.2f);
    auto* rockLog = rock->AddComponent<TriggerLog>();
    // Free fall covers about 0.5 x 9.81 x 2 x 2 = 19.6 m in 2 s, so the rock starting at y = 6
    // drops right through the door at y = 1. An exit may follow the entry, which is why only the
    // first event is compared.
    run(2.0f);
    ASSERT_FALSE(doorLog->events.empty());
    EXPECT_EQ(doorLog->events.front(), "enter Shell Zombie_Head");
    // The body's own object hears about contacts of its child colliders too.
    ASSERT_FALSE(rockLog->events.empty());
    EXPECT_EQ(rockLog->events.front(), "enter Door Untagged");
}

TEST_F(TriggerFixture, SwitchingOffInsideLeavesWithoutACallback) {
    GameObject* z = walker("Zombie_1", "Zombie", true);
    z->transform()->position({0, 1, 0});
    run(0.04f);
    // One entry must be there before the switch-off; otherwise the unchanged count below would
    // prove nothing.
    ASSERT_EQ(doorLog->events.size(), 1u);
    z->SetActive(false);
    run(0.04f);
    EXPECT_EQ(doorLog->events.size(), 1u);
    z->SetActive(true);
    run(0.04f);
    EXPECT_EQ(doorLog->events.back(), "enter Zombie_1 Zombie");
    World::get().DestroyImmediate(z);
    run(0.04f);
    // The two events are the entry before the switch-off and the one after switching on again.
    // Neither the switch-off nor the destruction added an exit.
    EXPECT_EQ(doorLog->events.size(), 2u);
}

TEST_F(TriggerFixture, IgnoredLayerPairsDoNotTrigger) {
    GameObject* z = walker("Zombie_2", "Zombie", true);
    z->layer(8);
    // The door's layer is never set here, so the pair names 0 for it and 8 for the walker. The
    // walker has a kinematic body and would be reported but for this.
    Physics::IgnoreLayerCollision(0, 8);
    walkThrough(z);
    EXPECT_TRUE(doorLog->events.empty());
}

} // namespace
} // namespace gs::test
