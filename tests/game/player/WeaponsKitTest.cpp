/*
 * Checks how the guns fire and reload, using a player who holds one gun in front of a target that
 * counts hits. holdGun wires gun, ray firer and selector, lets the start-up delay pass and returns
 * the gun ready to shoot. The cases then hold or release the trigger through _canShoot, advance
 * time, and compare rays, magazine, reserve and the selector's copies.
 */
#include <gtest/gtest.h>

#include "game/weapons/genericShooter.h"
#include "game/weapons/minigun.h"
#include "game/weapons/raycastfire.h"
#include "game/weapons/shotgun.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

class WeaponsKitTest : public PlayerFixture {
protected:
    // The player holding one gun, out and ready; every bullet ray is counted.
    template <class T>
    T* holdGun() {
        gs::World::get().beginBuild();
        auto* player = child("Player");
        pc = player->AddComponent<playercontroller>();
        auto* gunObj = child("Gun", player);
        gunObj->transform()->localPosition({0.f, 1.5f, 0.f});
        auto* firerObj = child("RayFirer", gunObj);
        firer = firerObj->AddComponent<raycastfire>();
        T* gun = gunObj->AddComponent<T>();
        gun->player = player->transform();
        gun->rayfirer = firerObj->transform();
        sel = player->AddComponent<weaponselector>();
        sel->Weapons = {gunObj};
        gs::World::get().finishBuild({player, gunObj, firerObj});
        // Disabled after the build, so the controller does not run its own frame work and a case
        // can set running by hand.
        pc->enabled(false);
        firer->enabled(false); // no crosshair ray
        wall = target(gun->damage);
        // Outlasts the selector's half-second delay, so the gun is active on return.
        seconds(0.55);
        return gun;
    }
    int rays() const { return wall.hits(); }
    playercontroller* pc = nullptr;
    weaponselector* sel = nullptr;
    raycastfire* firer = nullptr;
    Target wall;
};

TEST_F(WeaponsKitTest, RifleFiresAtItsRateFromTheMagazineAndTopsItUpOnReload) {
    auto* gun = holdGun<genericShooter>();
    EXPECT_EQ(sel->WeaponsAmmo[0], 180);
    gun->_canShoot = true;
    seconds(1.0);
    gun->_canShoot = false;
    // About ten shots a second; the tolerance of one covers a shot falling on either edge of the
    // interval.
    EXPECT_NEAR(rays(), 10, 1);
    EXPECT_EQ(gun->currentammo, 30 - rays());
    EXPECT_EQ(sel->currentammo, gun->currentammo);
    int left = gun->currentammo;
    gun->reload();
    EXPECT_TRUE(gun->isreloading);
    // The selector refuses to switch weapons for as long as the reload lasts.
    EXPECT_FALSE(sel->canswitch);
    seconds(2.05);
    EXPECT_FALSE(gun->isreloading);
    EXPECT_EQ(gun->currentammo, 30);
    // Only the missing rounds leave the reserve: with 10 shots fired, left is 20, the reload takes
    // 10 and 170 remain.
    EXPECT_EQ(gun->ammo, 180 - (30 - left));
    EXPECT_EQ(sel->WeaponsAmmo[0], gun->ammo);
    EXPECT_TRUE(sel->canswitch);
}

TEST_F(WeaponsKitTest, EmptyMagazineReloadsByItselfAndRunningRefusesFire) {
    auto* gun = holdGun<genericShooter>();
    gun->currentammo = 2;
    gun->_canShoot = true;
    // Time enough for about five shots at this rate, yet the two rounds left cap it at two.
    seconds(0.5);
    EXPECT_EQ(rays(), 2);
    EXPECT_TRUE(gun->isreloading);
    // The trigger is still held, so firing resumes after the reload and the magazine may already
    // be a few rounds below 30.
    seconds(2.0);
    EXPECT_EQ(gun->currentammo > 25, true); // full again, firing resumed
    wall.clear();
    pc->running = true;
    seconds(0.5);
    EXPECT_EQ(rays(), 0);
}

TEST_F(WeaponsKitTest, ShotgunFiresPelletsAndReloadsShellByShell) {
    auto* gun = holdGun<shotgun>();
    gun->_canShoot = true;
    frames(1);
    gun->_canShoot = false;
    // A single shot sends projectilecount rays but costs one shell.
    EXPECT_EQ(rays(), gun->projectilecount);
    EXPECT_EQ(gun->currentammo, 7);
    gun->currentammo = 5;
    gun->reload();
    // Starting from 5, two shells have gone in by now, which shows that the count rises during the
    // reload and not at its end.
    seconds(0.95);
    EXPECT_EQ(gun->currentammo, 7);
    // Pulling the trigger ends the reload after the shell in hand.
    gun->_canShoot = true;
    seconds(0.5);
    EXPECT_FALSE(gun->isreloading);
    EXPECT_EQ(gun->currentammo, 7);
}

TEST_F(WeaponsKitTest, MinigunSpinsUpBeforeItFires) {
    auto* gun = holdGun<minigun>();
    gun->_canShoot = true;
    // After half a second the barrels are past 0.7 spin but still below the point where firing
    // starts.
    seconds(0.5);
    EXPECT_EQ(rays(), 0);
    EXPECT_GT(gun->spin, 0.7f);
    seconds(1.0);
    EXPECT_GT(rays(), 14);
    gun->_canShoot = false;
    seconds(2.0);
    EXPECT_FLOAT_EQ(gun->spin, 0.f);
}

} // namespace
