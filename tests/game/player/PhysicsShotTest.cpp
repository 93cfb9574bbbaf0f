// A shot resolved against real colliders: the ray firer's hit is the physics ray cast's, and the
// damage follows the tag of the collider hit.

#include <gtest/gtest.h>

#include "game/player/AimCommand.h"
#include "game/weapons/raycastfire.h"
#include "game/zombies/ZombieBehavior.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

class PhysicsShotTest : public PlayerFixture {
protected:
    // Builds the zombie from two child colliders; the root has a tag but no collider, so a shot
    // meets either the body or the head.
    void SetUp() override {
        PlayerFixture::SetUp();
        gs::Physics::ResetSettings();
        level->m_LevelTargets.resize(1);
        // A zombie 10 m ahead: body box tagged "Zombie", head ball tagged "Zombie_Head".
        auto* root = child("Zombie_1");
        root->tag("Zombie");
        root->transform()->position({0.f, 0.f, 10.f});
        auto* body = child("Body", root);
        body->tag("Zombie");
        body->transform()->localPosition({0.f, 1.f, 0.f});
        // Centred at height 1, the box spans 0.4 to 1.6; the head ball spans 1.65 to 1.95, so the
        // two don't overlap.
        body->AddComponent<gs::BoxCollider>()->size({0.6f, 1.2f, 0.4f});
        auto* headObj = child("Head", root);
        headObj->tag("Zombie_Head");
        headObj->transform()->localPosition({0.f, 1.8f, 0.f});
        headObj->AddComponent<gs::SphereCollider>()->radius(0.15f);
        zombie = root->AddComponent<ZombieBehavior>();
        level->m_LevelTargets[0].mlist_Zombies.push_back(zombie);
        frames(1);

        auto* firerObj = child("RayFirer");
        firer = firerObj->AddComponent<raycastfire>();
        firer->enabled(false);
        firer->damage = 30.f;
        // With no spread, the firer's height alone decides which collider is hit.
        firer->inaccuracy = 0.f;
    }
    void shootAt(float height) {
        firer->transform()->position({0.f, height, 0.f});
        firer->firebullet();
    }
    ZombieBehavior* zombie = nullptr;
    raycastfire* firer = nullptr;
};

TEST_F(PhysicsShotTest, BodyShotTakesTheWeaponDamageAndHeadShotKills) {
    float start = zombie->mf_Currenthealth;
    // Two body shots of 30 could not kill from above 60, so the death below must come from the
    // head's own damage.
    ASSERT_GT(start, 60.f);
    shootAt(1.0f);
    EXPECT_FLOAT_EQ(zombie->mf_Currenthealth, start - 30.f);
    shootAt(5.0f); // over the head: nothing
    EXPECT_FLOAT_EQ(zombie->mf_Currenthealth, start - 30.f);
    shootAt(1.8f);
    EXPECT_LE(zombie->mf_Currenthealth, 0.f);
    // The kill is counted once in the level.
    EXPECT_EQ(level->mi_DoneCount, 1);
}

TEST_F(PhysicsShotTest, TheConsoleAimPointsTheViewAtTheBody) {
    glm::vec3 p = AimCommand::AimPoint(zombie->gameObject());
    EXPECT_NEAR(p.x, 0.f, 1e-3f);
    EXPECT_NEAR(p.z, 10.f, 0.3f);
    // The bounds are the bottom of the body box and the top of the head ball, so the aim point
    // must lie within the zombie's height.
    EXPECT_GT(p.y, 0.4f);
    EXPECT_LT(p.y, 1.95f);
}

} // namespace
