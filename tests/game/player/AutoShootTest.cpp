/*
 * Checks how the ray firer's aim drives automatic fire and the crosshair colour, and how a
 * collider's tag sets bullet damage. aimAt() leaves at most one prop standing and calls target()
 * by hand; no frames are stepped, so results come straight from that call. Fire and crosshair
 * state carry over from one aimAt() to the next, so the order of aims within a test matters.
 */
#include <gtest/gtest.h>

#include "game/weapons/genericShooter.h"
#include "game/weapons/raycastfire.h"
#include "game/zombies/ZombieBehavior.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

class AutoShootTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        auto* gun = child("Rifle");
        gun->transform()->position({0.f, 1.5f, 0.f});
        shooter = gun->AddComponent<genericShooter>();
        shooter->enabled(false);
        auto* firerObj = child("RayFirer", gun);
        firer = firerObj->AddComponent<raycastfire>();
        firer->enabled(false);
        // A failure here makes GoogleTest skip the test body, so the aim tests run only with this
        // weapon type.
        ASSERT_EQ(gm->m_WeaponType, GameManager::e_WeaponType::Assault);

        // Each stands in the line of the sights when it is the one shown.
        zombieObj = box("Zombie_1", {0.f, 1.5f, 5.f}, {1.f, 2.f, 1.f});
        zombieObj->tag("Zombie");
        zombie = zombieObj->AddComponent<ZombieBehavior>();
        zombie->enabled(false);
        zombie->mf_Currenthealth = 100.f;
        barrel = box("Barrel", {0.f, 1.5f, 5.f}, {1.f, 2.f, 1.f});
        barrel->tag("Barrel");
        wall = box("Wall", {0.f, 1.5f, 5.f}, {4.f, 4.f, 1.f});
        aimAt(nullptr);
    }
    // Only `o` stands in the sights (nothing at all for null), then the firer takes aim.
    void aimAt(gs::GameObject* o) {
        // The props share one spot, so two active at once would block each other; null matches
        // none and clears the view.
        for (gs::GameObject* g : {zombieObj, barrel, wall}) g->SetActive(g == o);
        firer->target();
    }
    bool red() const { return hud->CrosshairColor() == glm::vec4(1, 0, 0, 1); }

    genericShooter* shooter = nullptr;
    raycastfire* firer = nullptr;
    gs::GameObject* zombieObj = nullptr;
    ZombieBehavior* zombie = nullptr;
    gs::GameObject* barrel = nullptr;
    gs::GameObject* wall = nullptr;
};

TEST_F(AutoShootTest, ZombiePressesFireBarrelKeepsItWallReleasesIt) {
    StaticVariables::AutoShoot(1);
    aimAt(zombieObj);
    EXPECT_TRUE(shooter->_canShoot);
    EXPECT_TRUE(red());
    EXPECT_TRUE(firer->isShooting);
    aimAt(barrel);
    EXPECT_TRUE(shooter->_canShoot);
    EXPECT_TRUE(red());
    aimAt(wall);
    EXPECT_FALSE(shooter->_canShoot);
    EXPECT_FALSE(red());
    EXPECT_FALSE(firer->isShooting);
    // A barrel alone does not start automatic fire.
    aimAt(barrel);
    // The wall released fire just before, so the same barrel now gives the opposite result to the
    // one after the zombie.
    EXPECT_FALSE(shooter->_canShoot);
    EXPECT_TRUE(red());
    aimAt(nullptr);
    EXPECT_FALSE(red());
}

TEST_F(AutoShootTest, DeadZombieChangesNothingSoRunningFireContinues) {
    StaticVariables::AutoShoot(1);
    aimAt(zombieObj);
    ASSERT_TRUE(shooter->_canShoot);
    zombie->mf_Currenthealth = 0.f;
    // The first aim left the crosshair red; painting it white shows whether the dead zombie
    // recolours it.
    hud->SetCrosshairColor({1, 1, 1, 1});
    aimAt(zombieObj);
    EXPECT_TRUE(shooter->_canShoot);
    EXPECT_FALSE(red());
}

TEST_F(AutoShootTest, WithAutoShootOffAZombieOnlyTurnsTheCrosshairRedButLeavingItReleasesFire) {
    StaticVariables::AutoShoot(0);
    aimAt(zombieObj);
    EXPECT_FALSE(shooter->_canShoot);
    EXPECT_TRUE(red());
    // Without the held button _canShoot would already be false, and the last check would prove
    // nothing.
    hud->Btn_Shoot(true); // the player holds the fire button
    aimAt(nullptr);
    EXPECT_FALSE(shooter->_canShoot);
}

TEST_F(AutoShootTest, BulletDamageByColliderTag) {
    struct Case {
        const char* tag;
        bool zombie;
        float damage;
        int shot;
    };
    const Case cases[] = {
        {"Zombie", true, 40.f, 5},  {"Zombie_Head", true, 100.f, 0}, {"Special_Zombie", true, 20.f, 0},
        {"Barrel", false, 0.f, 10}, {"Untagged", false, 0.f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        float d = 0.f;
        // Reset for each row so an earlier result can't pass; starting at 10, the expected 5 and 0
        // must be written by the call.
        int s = 10;
        EXPECT_EQ(raycastfire::BulletDamage(c.tag, 40.f, d, s), c.zombie);
        if (c.zombie) {
            EXPECT_FLOAT_EQ(d, c.damage);
            EXPECT_EQ(s, c.shot);
        }
    }
}

} // namespace
