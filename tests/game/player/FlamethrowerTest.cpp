/*
 * Runs a flamethrower through burning, reloading and refusing to fire, on a real frame clock.
 * makeRig() builds the player, weapon and wall, then waits until the weapon is out; the tests set
 * the trigger or press Reload and step frames. Results are read from the fuel counts, the wall's
 * lost health and the flags on the selector and controller.
 */
#include <gtest/gtest.h>

#include "game/player/flamethrower.h"
#include "game/weapons/raycastfire.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

class FlamethrowerTest : public PlayerFixture {
protected:
    // The player with the flamethrower as its only weapon; the reload clip lasts 2 s.
    flamethrower* makeRig(float reserve, float tank) {
        gs::World::get().beginBuild();
        player = child("Player");
        pc = player->AddComponent<playercontroller>();
        auto* gun = child("Flamer", player);
        gun->transform()->localPosition({0.f, 1.5f, 0.f});
        giveClips(gun, {{"flame_reload", 2.f}, {"flame_fire", 0.5f}});
        auto* firerObj = child("RayFirer", gun);
        firer = firerObj->AddComponent<raycastfire>();
        auto* f = gun->AddComponent<flamethrower>();
        f->player = player->transform();
        f->rayfirer = firerObj->transform();
        f->reloadAnim = "flame_reload";
        f->fireAnim = "flame_fire";
        f->ammo = reserve;
        f->currentammo = tank;
        sel = player->AddComponent<weaponselector>();
        sel->Weapons = {gun};
        gs::World::get().finishBuild({player, gun, firerObj});
        // With the controller disabled, the tests can write pc->running themselves.
        pc->enabled(false);
        firer->enabled(false); // no crosshair ray: every hit counted below is a shot
        f->damage = 1.f;       // each burst costs the wall one point: its loss counts the shots
        // hits() divides lost health by this value, so it must match the weapon's damage. A new
        // wall is needed for each rig, because TearDown() resets the world that held the old one.
        wall = target(f->damage);
        // 33 frames, a little over the half second the selector takes to bring a weapon out.
        seconds(0.55); // the weapon comes out
        EXPECT_TRUE(gun->activeSelf());
        return f;
    }
    gs::GameObject* player = nullptr;
    playercontroller* pc = nullptr;
    weaponselector* sel = nullptr;
    raycastfire* firer = nullptr;
    Target wall;
};

TEST_F(FlamethrowerTest, AFullTankBurnsForEightSecondsThenRefillsFromTheReserve) {
    flamethrower* f = makeRig(200.f, 40.f);
    EXPECT_EQ(sel->WeaponsAmmo[0], 200);
    EXPECT_EQ(gm->m_WeaponType, GameManager::e_WeaponType::Flamer);
    f->_canShoot = true;
    int burnFrames = 0;
    // The 1000-frame cap ends the loop if the reload never starts.
    while (!f->isreloading && burnFrames < 1000) {
        frames(1);
        ++burnFrames;
    }
    // 5 units a second from 40: the tank crosses 0 after 480 frames, and the reload starts
    // in the frame after.
    EXPECT_NEAR(burnFrames, 481, 1);
    EXPECT_GT(wall.hits(), 400);
    EXPECT_FALSE(sel->canswitch);
    EXPECT_FALSE(pc->canclimb);
    seconds(0.9);
    EXPECT_EQ(sel->currentammo, 0); // the HUD shows an empty tank until halfway
    // 54 + 12 frames is 1.1 s, just past the middle of the 2 s clip: the tank is full at 40 and
    // the reserve is 200 - 40 = 160, though the reload is still running.
    seconds(0.2);
    EXPECT_FLOAT_EQ(f->currentammo, 40.f);
    EXPECT_FLOAT_EQ(f->ammo, 160.f);
    EXPECT_EQ(sel->WeaponsAmmo[0], 160);
    // Released before the reload ends, so the refilled tank is not burned again.
    f->_canShoot = false;
    seconds(1.0);
    EXPECT_FALSE(f->isreloading);
    EXPECT_TRUE(sel->canswitch);
    EXPECT_TRUE(pc->canclimb);
}

TEST_F(FlamethrowerTest, ReloadArithmetic) {
    struct Case {
        const char* name;
        float reserve, tank;
        bool byButton;
        float tankAfter, reserveAfter;
    };
    const Case cases[] = {
        {"a reserve of 25 fills the tank to 25", 25.f, 0.f, false, 25.f, 0.f},
        {"Reload at 30 fills to 40 and takes a full 40 from 200", 200.f, 30.f, true, 40.f, 160.f},
        {"Reload with a small reserve gives what there is", 12.f, 30.f, true, 12.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new world and store, so the fixture is cycled by hand; GoogleTest's
        // own final TearDown() pairs with the last SetUp().
        TearDown();
        SetUp();
        flamethrower* f = makeRig(c.reserve, c.tank);
        // The case without the button starts with an empty tank and reloads by itself, with no
        // trigger held.
        if (c.byButton) gs::Input::QueueButton("Reload", true);
        frames(2);
        gs::Input::QueueButton("Reload", false);
        EXPECT_TRUE(f->isreloading);
        seconds(2.1);
        EXPECT_FALSE(f->isreloading);
        EXPECT_FLOAT_EQ(f->currentammo, c.tankAfter);
        EXPECT_FLOAT_EQ(f->ammo, c.reserveAfter);
    }
}

TEST_F(FlamethrowerTest, NoFireWhileRunningAndNoReloadWhenDry) {
    flamethrower* f = makeRig(0.f, 0.f);
    f->_canShoot = true;
    seconds(0.5);
    EXPECT_EQ(wall.hits(), 0);
    EXPECT_FALSE(f->isreloading);
    f->pickAmmo(80);
    // Filled by hand so the weapon can fire at once instead of reloading first.
    f->currentammo = 40.f;
    frames(2);
    EXPECT_GT(wall.hits(), 0);
    wall.clear();
    pc->running = true;
    frames(3);
    EXPECT_EQ(wall.hits(), 0);
}

} // namespace
