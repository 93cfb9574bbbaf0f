// The fixture looks of zombies, civilian, door, barrel and explosion: what the game relies on in
// them (names of parts, tags, components), whatever the art later makes them look like.

#include <gtest/gtest.h>

#include <string>

#include "game/zombies/CharBehavior.h"
#include "game/zombies/DoorsOpen.h"
#include "game/zombies/ZombieBehavior.h"
#include "game/zombies/explosionForce.h"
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

class ZombieTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override { gs::World::get().reset(); }
    void TearDown() override { gs::World::get().reset(); }

    static gs::GameObject* make(const std::string& name) {
        gs::GameObject* g = gs::Templates::Instantiate(name, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        EXPECT_NE(g, nullptr) << name;
        return g;
    }
};

struct ZombieLook {
    std::string name;
    ZombieBehavior::e_RigType rig;
    bool flying;
    const char* bodyTag;
};

TEST_F(ZombieTemplatesTest, EveryZombieCarriesItsControllerTaggedCollidersAndRagdollBodies) {
    std::vector<ZombieLook> looks;
    for (int n = 1; n <= 11; ++n)
        looks.push_back({"Zombie_" + std::to_string(n), ZombieBehavior::e_RigType::Humanoid, false, "Zombie"});
    looks.push_back({"Crawler", ZombieBehavior::e_RigType::Humanoid, false, "Zombie"});
    looks.push_back({"Brute", ZombieBehavior::e_RigType::Generic, false, "Special_Zombie"});
    looks.push_back({"Flyer", ZombieBehavior::e_RigType::Generic, true, "Special_Zombie"});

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
        EXPECT_FALSE(z->zombieIdleSound->activeSelf());
        EXPECT_FALSE(z->mesh_Zombie.empty());
        for (auto& r : z->mesh_Zombie) EXPECT_TRUE(r);
        EXPECT_NE(g->GetComponent<gs::Outline>(), nullptr);
        EXPECT_FALSE(g->GetComponent<gs::Outline>()->enabled());
        EXPECT_NE(g->GetComponent<gs::MinimapMarker>(), nullptr);
        // Walkers use the mesh; flyers their path.
        EXPECT_EQ(g->GetComponent<gs::NavMeshAgent>() != nullptr, !look.flying);
        EXPECT_EQ(g->GetComponent<gs::WaypointMover>() != nullptr, look.flying);
        if (look.rig == ZombieBehavior::e_RigType::Humanoid) EXPECT_NE(g->GetComponent<gs::OffMeshLink>(), nullptr);

        auto colliders = g->GetComponentsInChildren<gs::Collider>(true);
        ASSERT_FALSE(colliders.empty());
        bool head = false;
        for (auto* c : colliders) {
            EXPECT_NE(c->tag().find("Zombie"), std::string::npos) << c->gameObject()->path();
            EXPECT_NE(c->attachedRigidbody(), nullptr) << c->gameObject()->path();
            head = head || c->tag() == "Zombie_Head";
        }
        if (look.rig == ZombieBehavior::e_RigType::Humanoid) {
            EXPECT_TRUE(head);
            EXPECT_GE(g->GetComponentsInChildren<gs::Rigidbody>(true).size(), 6u);
        }
        for (auto* rb : g->GetComponentsInChildren<gs::Rigidbody>(true)) EXPECT_TRUE(rb->isKinematic());
    }
}

TEST_F(ZombieTemplatesTest, CivilianDoorBarrelAndExplosion) {
    gs::GameObject* civ = make("Civilian");
    ASSERT_NE(civ, nullptr);
    ASSERT_NE(civ->GetComponent<CharBehavior>(), nullptr);
    EXPECT_FLOAT_EQ(civ->GetComponent<CharBehavior>()->_fMaxHealth, 100);
    EXPECT_NE(civ->GetComponentInChildren<gs::Collider>(), nullptr);

    gs::GameObject* door = make("Door");
    ASSERT_NE(door, nullptr);
    auto* d = door->GetComponent<DoorsOpen>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->_rb.size(), 2u);
    for (auto& rb : d->_rb) {
        ASSERT_TRUE(rb);
        EXPECT_TRUE(rb->isKinematic());
    }
    ASSERT_NE(door->GetComponent<gs::Collider>(), nullptr);
    EXPECT_TRUE(door->GetComponent<gs::Collider>()->isTrigger());

    gs::GameObject* barrel = make("Barrel");
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(barrel->tag(), "Barrel");
    ASSERT_NE(barrel->GetComponent<gs::Collider>(), nullptr);
    EXPECT_NE(barrel->GetComponent("barrel"), nullptr);

    gs::GameObject* fx = make("Explosion");
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->GetComponent<explosionForce>(), nullptr);
    EXPECT_FLOAT_EQ(fx->GetComponent<explosionForce>()->radius, 5);
}

} // namespace
