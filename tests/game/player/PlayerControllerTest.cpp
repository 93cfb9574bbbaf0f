/*
 * Drives a playercontroller on the fixture's floor and checks its two separate health pools.
 * ApplyDamage drains mf_PlayerCurrentHealth and, once that is gone, settles the level's outcome.
 * Damage and long falls drain hitpoints, which regenerate and feed the health text and the pain
 * flash. Crouching under a beam is tested as well. Each test builds its player with makePlayer and
 * then runs frames, since the text, the flash and the landing change only as the world steps.
 */
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

#include "platform/physics/CharacterController.h"
#include "platform/ui/Image.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

class PlayerControllerTest : public PlayerFixture {
protected:
    // Builds the player with the text and overlay it drives. The references and the maximum health
    // are set before the caller runs the first frame.
    playercontroller* makePlayer(glm::vec3 pos = {0, 0, 0}) {
        auto* p = child("Player");
        p->transform()->position(pos);
        auto* body = p->AddComponent<gs::CharacterController>();
        body->height(2.f);
        body->radius(0.4f);
        // Half the height of 2, so the capsule's lowest point is the object's own position and pos
        // is where the feet are.
        body->center({0.f, 1.f, 0.f});
        healthText = child("HealthText");
        healthText->AddComponent<gs::Text>();
        // On a canvas, as in the play scene: the UI's frame work runs its cross-fade there.
        auto* hud = child("HUD");
        // This local hud is the canvas object and hides the fixture's hud, the InGameUIHandler
        // that the tests query.
        hud->AddComponent<gs::Canvas>();
        flash = child("PainFlash");
        flash->transform()->SetParent(hud->transform(), false);
        flash->AddComponent<gs::Image>();
        auto* pc = p->AddComponent<playercontroller>();
        pc->healthtext = healthText;
        pc->painflashtexture = flash;
        pc->mf_PlayerMaxHealth = 100.f;
        return pc;
    }
    gs::GameObject* healthText = nullptr;
    gs::GameObject* flash = nullptr;
};

TEST_F(PlayerControllerTest, ZombieBlowThatEmptiesHealthFailsTheLevelOrEndsSurvival) {
    struct Case {
        const char* name;
        StaticVariables::e_GameMode mode;
        GameManager::e_GameState state;
        const char* call;
        bool levelFail;
    };
    const Case cases[] = {
        {"career", StaticVariables::e_GameMode::Career, GameManager::e_GameState::LF, "Call_LF", true},
        {"bounty", StaticVariables::e_GameMode::Bounty, GameManager::e_GameState::LF, "Call_LF", true},
        {"survival", StaticVariables::e_GameMode::Survival, GameManager::e_GameState::LC, "Call_SurvivalResults", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs a fresh world, so the fixture is rebuilt by hand. The mode is set after
        // SetUp, which puts it back to Career, and pointers from the previous case must not be
        // used again.
        TearDown();
        SetUp();
        StaticVariables::m_GameMode = c.mode;
        playercontroller* pc = makePlayer();
        frames(1);
        EXPECT_FLOAT_EQ(pc->mf_PlayerCurrentHealth, 100.f);
        pc->mf_PlayerCurrentHealth = 10.f;
        pc->ApplyDamage(35.f);
        // Not clamped: the blow leaves the negative value.
        EXPECT_FLOAT_EQ(pc->mf_PlayerCurrentHealth, -25.f);
        EXPECT_EQ(gm->m_GameState, c.state);
        EXPECT_EQ(pc->islevelFail, c.levelFail);
        // No frame runs after the blow, so the follow-up is still pending and can be looked up by
        // name.
        EXPECT_TRUE(hud->IsInvoking(c.call));
        // The hit-point pool is a separate one: zombie blows leave it alone.
        EXPECT_FLOAT_EQ(pc->hitpoints, 1000.f);
    }
}

TEST_F(PlayerControllerTest, HitPointsRegenerateIntoTheTextAndThePainFlashFollows) {
    gs::UiSystem::install(); // the UI's frame work runs the overlay's cross-fade
    playercontroller* pc = makePlayer();
    frames(1);
    EXPECT_EQ(shown(healthText), "100");
    EXPECT_NEAR(pc->painFlashAlpha(), 0.f, 1e-4f);

    // The text shows a tenth of the hit points: 1000 - 500 leaves 500, and one frame of
    // regeneration adds under 2, so it reads 50.
    pc->Damage(500.f);
    frames(1);
    EXPECT_EQ(shown(healthText), "50");
    float alphaSoon = pc->painFlashAlpha();
    EXPECT_GT(alphaSoon, 0.f);
    seconds(1.0);
    // 100 hit points a second: the text climbs by 10 a second.
    EXPECT_EQ(shown(healthText), "60");
    // The flash cross-fades toward the lost share over half a second at a time (about 0.4 by now).
    EXPECT_GT(pc->painFlashAlpha(), alphaSoon);
    EXPECT_NEAR(pc->painFlashAlpha(), 1.f - pc->hitpoints / 1000.f, 0.1f);
    // Another five seconds would add 500 to roughly 600, more than enough to reach the full 1000.
    seconds(5.0);
    EXPECT_EQ(shown(healthText), "100");
    // Regeneration may pass 1000 by one frame's step, 100 / 60 or about 1.67, so the bound allows
    // for that.
    EXPECT_LT(pc->hitpoints, 1000.f + 100.f / 60.f + 1e-3f);
}

TEST_F(PlayerControllerTest, HurtSoundsAlternateAndRunningOutOfHitPointsLeavesTheBody) {
    playercontroller* pc = makePlayer();
    pc->hurtsounds = {"hurt_a", "hurt_b"};
    frames(1);
    std::string last;
    for (int i = 0; i < 6; ++i) {
        pc->Damage(10.f);
        // With just two sounds, never repeating the last one means strict alternation.
        EXPECT_NE(pc->lastHurtSound(), last) << "blow " << i;
        last = pc->lastHurtSound();
    }
    gs::GameObject* body = pc->gameObject();
    // The Ref can be asked after the object is destroyed, when the raw pointer would dangle.
    gs::Ref<gs::GameObject> ref(body);
    pc->regen = 0.f;
    pc->Damage(2000.f);
    frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(PlayerControllerTest, FallDamageOnlyPastTheThreshold) {
    struct Case {
        const char* name;
        float airSeconds;
        float lost;
    };
    const Case cases[] = {
        {"short fall is free", 1.9f, 0.f},
        {"2.5 s at fall damage 10 costs 50", 2.5f, 50.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The height that takes this long to fall with gravity 20 at 60 frames a second.
        int n = int(c.airSeconds * 60.f + 0.5f);
        // Speed grows before each move, so n frames cover g x dt² x n(n + 1) / 2. For 2.5 s, n is
        // 150 and the height about 62.9.
        float h = 20.f * float(kFrame * kFrame) * float(n) * float(n + 1) * 0.5f;
        // Starting a millimetre lower keeps rounding from delaying the landing by a frame.
        playercontroller* pc = makePlayer({0.f, h - 0.001f, 0.f});
        pc->falldamage = 10.f;
        // Without regeneration, the loss measured after landing is the whole fall damage.
        pc->regen = 0.f;
        // Thirty spare frames bound the wait if the landing comes late; the loop ends as soon as
        // the player is grounded.
        for (int i = 0; i < n + 30 && !pc->prevGrounded; ++i) frames(1);
        ASSERT_TRUE(pc->prevGrounded);
        EXPECT_NEAR(1000.f - pc->hitpoints, c.lost, 1.0f);
    }
}

TEST_F(PlayerControllerTest, CrouchIsRefusedBothWaysUnderALowCeiling) {
    playercontroller* pc = makePlayer();
    // A beam 1.8 above the feet: within the 2.2 a standing player needs.
    gs::GameObject* ceiling = box("Beam", {0.f, 1.9f, 0.f}, {4.f, 0.2f, 4.f});
    // The beam is off for the first frame, so the player starts up with nothing overhead.
    ceiling->SetActive(false);
    frames(1);
    ceiling->SetActive(true);
    frames(1);
    pc->CrouchCheck();
    EXPECT_FALSE(pc->crouching);
    ceiling->SetActive(false);
    frames(1);
    pc->CrouchCheck();
    EXPECT_TRUE(pc->crouching);
    ceiling->SetActive(true);
    frames(1);
    // The player is crouched now, so this call would stand them up, and the beam refuses that too.
    pc->CrouchCheck();
    EXPECT_TRUE(pc->crouching);
}

} // namespace
