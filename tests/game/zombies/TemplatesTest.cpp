// The fixture looks of zombies, civilian, door, barrel and explosion: what the game relies on in
// them (names of parts, tags, components), whatever the art later makes them look like.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/zombies/CharBehavior.h"
#include "game/zombies/DoorsOpen.h"
#include "game/zombies/ZombieBehavior.h"
#include "game/zombies/explosionForce.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/data/Templates.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/OffMeshLink.h"
#include "platform/nav/WaypointMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MinimapMarker.h"
#include "platform/render/Outline.h"
#include "platform/render/Renderer.h"

namespace {

// Resetting the world on both sides keeps the instances of one test out of the next.
class ZombieTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override { gs::World::get().reset(); }
    void TearDown() override { gs::World::get().reset(); }

    // Places the template at the origin, unrotated (glm::quat takes w first). A missing template
    // is only recorded as a failure and null is returned, because ASSERT cannot be used in a
    // function with a return value. Callers therefore repeat the check with ASSERT_NE before they
    // use the pointer.
    static gs::GameObject* make(const std::string& name) {
        gs::GameObject* g = gs::Templates::Instantiate(name, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        EXPECT_NE(g, nullptr) << name;
        return g;
    }
};

// What one template must offer. A value in strikes is tested only if it is in animCounts too,
// since the test loops over animCounts and looks each value up in strikes.
struct ZombieLook {
    std::string name;
    ZombieBehavior::e_RigType rig;
    bool flying;
    const char* bodyTag;
    std::vector<int> animCounts; // every value the controller must answer
    std::vector<int> strikes;    // values whose clip lands a blow
};

// The state an "AnimCount" value leads to, or null.
const gs::AnimatorStateDef* stateFor(const gs::AnimatorController& c, int value) {
    // The first transition with a matching Equals condition wins, and its other conditions are not
    // looked at. The result points into the controller's own list of states, so it is good only
    // while the controller lives.
    for (const auto& t : c.transitions)
        for (const auto& cond : t.conditions)
            if (cond.parameter == "AnimCount" && cond.mode == gs::AnimatorCondition::Mode::Equals &&
                int(cond.threshold) == value) {
                // A transition to a state the controller does not have counts as no answer.
                int i = c.stateIndex(t.to);
                return i >= 0 ? &c.states[i] : nullptr;
            }
    return nullptr;
}

// A clip held by the state goes before one found by name, and a state with no clip at all lands no
// blow. The event name must match the method ZombieBehavior::DamagetoPlayer, which is what makes a
// clip hurt someone.
bool strikes(const gs::AnimatorStateDef& s) {
    auto clip = s.clip ? s.clip : gs::AnimationClip::Find(s.clipName);
    if (!clip) return false;
    for (const auto& e : clip->events())
        if (e.functionName == "DamagetoPlayer") return true;
    return false;
}

TEST_F(ZombieTemplatesTest, EveryZombieCarriesItsControllerTaggedCollidersAndRagdollBodies) {
    // Covers the values SetAnimState picks from for this rig: 5 to 7 walk, 8 and 9 run, 10 to 12
    // jump, 13 and 14 attack, 16 and 17 hurt, 20 to 23 for crawlers. A value added there needs a
    // state in these controllers and an entry here.
    const std::vector<int> humanoid = {1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 20, 21, 22, 23};
    std::vector<ZombieLook> looks;
    for (int n = 1; n <= 11; ++n)
        looks.push_back(
            {"Zombie_" + std::to_string(n), ZombieBehavior::e_RigType::Humanoid, false, "Zombie", humanoid, {13, 14, 21}});
    // Any humanoid may be set to crawl, so the crawler shares the full list and the others must
    // answer 20 to 23 too.
    looks.push_back({"Crawler", ZombieBehavior::e_RigType::Humanoid, false, "Zombie", humanoid, {13, 14, 21}});
    looks.push_back({"Brute", ZombieBehavior::e_RigType::Generic, false, "Special_Zombie", {1, 2, 3, 4, 5, 100}, {5}});
    // For a flyer 1 is the attack and 2 is death, while the Brute walks and runs on the same
    // numbers. That is why strikes differs between the two.
    looks.push_back({"Flyer", ZombieBehavior::e_RigType::Generic, true, "Special_Zombie", {1, 2}, {1}});

    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        gs::GameObject* g = make(look.name);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->name(), look.name);
        auto* z = g->GetComponent<ZombieBehavior>();
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->m_RigType, look.rig);
        EXPECT_EQ(z->_isFlyingType, look.flying);
        EXPECT_EQ(z->m_Animstate, ZombieBehavior::e_AnimState::Idle);
        EXPECT_GT(z->mf_MaxHealth, 0);
        if (look.rig == ZombieBehavior::e_RigType::Humanoid) {
            // A rocket's 101 kills any ordinary zombie at once.
            EXPECT_LE(z->mf_MaxHealth, 101);
        }
        EXPECT_GT(z->mf_RunSpeed, z->mf_WalkSpeed);
        ASSERT_TRUE(z->zombieIdleSound);
        // The groan object must start switched off, because the zombie turns it on for a while by
        // itself.
        EXPECT_FALSE(z->zombieIdleSound->activeSelf());
        EXPECT_FALSE(z->mesh_Zombie.empty());
        for (auto& r : z->mesh_Zombie) EXPECT_TRUE(r);
        EXPECT_NE(g->GetComponent<gs::Outline>(), nullptr);
        EXPECT_FALSE(g->GetComponent<gs::Outline>()->enabled());
        EXPECT_NE(g->GetComponent<gs::MinimapMarker>(), nullptr);
        auto* animator = g->GetComponent<gs::Animator>();
        ASSERT_NE(animator, nullptr);
        auto controller = animator->runtimeAnimatorController();
        ASSERT_NE(controller, nullptr);
        EXPECT_GE(controller->parameterIndex("AnimCount"), 0);
        for (int v : look.animCounts) {
            const gs::AnimatorStateDef* st = stateFor(*controller, v);
            ASSERT_NE(st, nullptr) << "AnimCount " << v;
            bool expectBlow = std::find(look.strikes.begin(), look.strikes.end(), v) != look.strikes.end();
            // Compares both ways: an attack without the event fails, and so does a walk that would
            // hurt the player.
            EXPECT_EQ(strikes(*st), expectBlow) << "AnimCount " << v;
        }
        // Walkers use the mesh; flyers their path.
        EXPECT_EQ(g->GetComponent<gs::NavMeshAgent>() != nullptr, !look.flying);
        // Each zombie has exactly one of the two ways to move, never both and never neither.
        EXPECT_EQ(g->GetComponent<gs::WaypointMover>() != nullptr, look.flying);
        if (look.rig == ZombieBehavior::e_RigType::Humanoid) {
            EXPECT_NE(g->GetComponent<gs::OffMeshLink>(), nullptr);
        }

        auto colliders = g->GetComponentsInChildren<gs::Collider>(true);
        ASSERT_FALSE(colliders.empty());
        bool head = false;
        for (auto* c : colliders) {
            // A search for part of the name, so "Zombie", "Special_Zombie" and "Zombie_Head" all
            // pass.
            EXPECT_NE(c->tag().find("Zombie"), std::string::npos) << c->gameObject()->path();
            // Walkers carry kinematic bodies (ragdoll limbs, door triggers); a flyer gets its
            // body only when it falls.
            EXPECT_EQ(c->attachedRigidbody() != nullptr, !look.flying) << c->gameObject()->path();
            // Gathered over all colliders but demanded only of humanoids below, as the other rigs
            // need no head.
            head = head || c->tag() == "Zombie_Head";
        }
        if (look.rig == ZombieBehavior::e_RigType::Humanoid) {
            EXPECT_TRUE(head);
            EXPECT_GE(g->GetComponentsInChildren<gs::Rigidbody>(true).size(), 6u);
        }
        // Bodies stay kinematic while the zombie lives, so that animation moves the limbs and not
        // physics. Death is what releases them.
        for (auto* rb : g->GetComponentsInChildren<gs::Rigidbody>(true)) EXPECT_TRUE(rb->isKinematic());
    }
}

TEST_F(ZombieTemplatesTest, CivilianDoorBarrelAndExplosion) {
    gs::GameObject* civ = make("Civilian");
    ASSERT_NE(civ, nullptr);
    ASSERT_NE(civ->GetComponent<CharBehavior>(), nullptr);
    EXPECT_FLOAT_EQ(civ->GetComponent<CharBehavior>()->_fMaxHealth, 100);
    ASSERT_NE(civ->GetComponent<gs::Animator>(), nullptr);
    EXPECT_NE(stateFor(*civ->GetComponent<gs::Animator>()->runtimeAnimatorController(), 2), nullptr);
    EXPECT_NE(civ->GetComponentInChildren<gs::Collider>(), nullptr);

    gs::GameObject* door = make("Door");
    ASSERT_NE(door, nullptr);
    auto* d = door->GetComponent<DoorsOpen>();
    ASSERT_NE(d, nullptr);
    // The planks the blast throws, found below the door when the data names none.
    EXPECT_GE(d->_rb.size(), 2u);
    // The planks must hold still until the blast frees them.
    for (auto& rb : d->_rb) {
        ASSERT_TRUE(rb);
        EXPECT_TRUE(rb->isKinematic());
    }
    ASSERT_NE(door->GetComponent<gs::Collider>(), nullptr);
    // As a trigger the door's collider reports contact without blocking anyone.
    EXPECT_TRUE(door->GetComponent<gs::Collider>()->isTrigger());

    gs::GameObject* barrel = make("Barrel");
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(barrel->tag(), "Barrel");
    ASSERT_NE(barrel->GetComponent<gs::Collider>(), nullptr);
    // Found by its class name as text, so the test needs no header for it.
    EXPECT_NE(barrel->GetComponent("barrel"), nullptr);

    gs::GameObject* fx = make("Explosion");
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->GetComponent<explosionForce>(), nullptr);
    // Pins the reach of the blast, which comes with the template.
    EXPECT_FLOAT_EQ(fx->GetComponent<explosionForce>()->radius, 5);
}

} // namespace
