#include <gtest/gtest.h>

#include <vector>

#include "game/player/flashlight.h"
#include "game/weapons/breakable.h"
#include "game/weapons/raycastfire.h"
#include "game/zombies/ZombieBehavior.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

class FlashlightTest : public PlayerFixture {
protected:
    flashlight* makeTorch() {
        PlayerPlatform::RegisterClipLength("torch_ready", 0.3f);
        PlayerPlatform::RegisterClipLength("torch_idle", 10.f);
        PlayerPlatform::RegisterClipLength("torch_swing", 0.5f);
        gs::World::get().beginBuild();
        auto* player = child("Player");
        sel = player->AddComponent<weaponselector>();
        auto* torch = child("Torch", player);
        auto* firerObj = child("RayFirer", torch);
        firerObj->AddComponent<raycastfire>();
        auto* f = torch->AddComponent<flashlight>();
        f->player = player->transform();
        f->rayfirer = firerObj->transform();
        f->readyAnim = "torch_ready";
        f->idleAnim = "torch_idle";
        f->fireAnims = {"torch_swing"};
        gs::World::get().finishBuild({player, torch, firerObj});
        return f;
    }
    weaponselector* sel = nullptr;
};

TEST_F(FlashlightTest, HeldFlagStrikesOncePerSwingAndTheBlowSparesZombies) {
    auto* prop = child("Crate");
    auto* crate = prop->AddComponent<breakable>();
    crate->health = 1000.f;
    auto* zombieObj = child("Zombie");
    zombieObj->tag("Zombie");
    auto* zombie = zombieObj->AddComponent<ZombieBehavior>();
    zombie->enabled(false);
    zombie->mf_Currenthealth = 100.f;

    std::vector<float> meleeTimes;
    bool hitZombie = false;
    PlayerPlatform::RaycastHook = [&](const glm::vec3&, const glm::vec3&, float max, int) {
        RayHit h;
        if (max == 3.f) {
            meleeTimes.push_back(gs::Time::time());
            h.hit = true;
            h.object = hitZombie ? zombieObj : prop;
        }
        return h;
    };
    flashlight* f = makeTorch();
    frames(1);
    EXPECT_EQ(sel->currentammo, 0); // the magazine part of the text shows 0
    f->_canShoot = true;
    seconds(3.0);
    ASSERT_GE(meleeTimes.size(), 4u);
    for (std::size_t i = 1; i < meleeTimes.size(); ++i) {
        float gap = meleeTimes[i] - meleeTimes[i - 1];
        // A new strike waits for the swing to end and the idle clip to be back.
        EXPECT_GE(gap, 0.5f - 1e-3f);
        EXPECT_LE(gap, 0.5f + 2.5f / 60.f);
    }
    EXPECT_FLOAT_EQ(crate->health, 1000.f - 50.f * float(meleeTimes.size()));

    hitZombie = true;
    seconds(1.5);
    EXPECT_FLOAT_EQ(zombie->mf_Currenthealth, 100.f);
}

TEST_F(FlashlightTest, GrenadeButtonNeedsAGrenade) {
    flashlight* f = makeTorch();
    seconds(0.5);
    sel->grenade = 0;
    gs::Input::QueueButton("ThrowGrenade", true);
    frames(3);
    EXPECT_FALSE(f->retract);
    EXPECT_FLOAT_EQ(sel->lastGrenade, 0.f);
}

} // namespace
