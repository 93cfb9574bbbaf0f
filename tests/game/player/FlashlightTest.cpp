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
        gs::World::get().beginBuild();
        auto* player = child("Player");
        player->transform()->position({0.f, 1.5f, 0.f}); // the torch held at the crate's height
        sel = player->AddComponent<weaponselector>();
        auto* torch = child("Torch", player);
        giveClips(torch, {{"torch_ready", 0.3f}, {"torch_idle", 10.f}, {"torch_swing", 0.5f}});
        swingSource = giveSource(torch);
        auto* firerObj = child("RayFirer", torch);
        firerObj->AddComponent<raycastfire>();
        auto* f = torch->AddComponent<flashlight>();
        f->player = player->transform();
        f->rayfirer = firerObj->transform();
        f->readyAnim = "torch_ready";
        f->idleAnim = "torch_idle";
        f->fireAnims = {"torch_swing"};
        f->fireAudioSource = torch;
        f->fireSounds = {"torch_swing1"};
        gs::World::get().finishBuild({player, torch, firerObj});
        return f;
    }
    weaponselector* sel = nullptr;
    gs::AudioSource* swingSource = nullptr;
};

TEST_F(FlashlightTest, HeldFlagStrikesOncePerSwingAndTheBlowSparesZombies) {
    // A crate within the torch's reach, and a zombie behind it that the blow reaches once the
    // crate is taken away.
    auto* prop = box("Crate", {0.f, 1.5f, 1.5f}, {1.f, 1.f, 1.f});
    auto* crate = prop->AddComponent<breakable>();
    crate->health = 1000.f;
    auto* zombieObj = box("Zombie", {0.f, 1.5f, 2.5f}, {1.f, 2.f, 1.f});
    zombieObj->tag("Zombie");
    auto* zombie = zombieObj->AddComponent<ZombieBehavior>();
    zombie->enabled(false);
    zombie->mf_Currenthealth = 100.f;
    flashlight* f = makeTorch();
    frames(1);
    EXPECT_EQ(sel->currentammo, 0); // the magazine part of the text shows 0
    f->_canShoot = true;
    // The blows land when the crate loses health; each swing starts its sound once.
    std::vector<float> meleeTimes;
    float health = crate->health;
    int swings = 0, heard = 0;
    float lastSound = -1.f;
    for (int i = 0; i < 180; ++i) {
        bool swinging = f->gameObject()->GetComponent<gs::Animation>()->IsPlaying("torch_swing");
        frames(1);
        if (!swinging && f->gameObject()->GetComponent<gs::Animation>()->IsPlaying("torch_swing")) ++swings;
        if (crate->health < health) meleeTimes.push_back(gs::Time::time());
        health = crate->health;
        float t = swingSource->isPlaying() ? swingSource->time() : -1.f;
        if (t >= 0.f && (lastSound < 0.f || t < lastSound)) ++heard;
        lastSound = t;
    }
    ASSERT_GE(meleeTimes.size(), 4u);
    for (std::size_t i = 1; i < meleeTimes.size(); ++i) {
        float gap = meleeTimes[i] - meleeTimes[i - 1];
        // A new strike waits for the swing to end and the idle clip to be back.
        EXPECT_GE(gap, 0.5f - 1e-3f);
        EXPECT_LE(gap, 0.5f + 2.5f / 60.f);
    }
    EXPECT_FLOAT_EQ(crate->health, 1000.f - 50.f * float(meleeTimes.size()));
    EXPECT_GE(swings, int(meleeTimes.size()));
    EXPECT_EQ(heard, swings);

    prop->SetActive(false);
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
