// A newcomer's first minutes, played by a bot with a person's limits: it needs 0.3 s to react to
// a new target before it fires, its aim wanders a few degrees off the body's middle (no head
// shots on purpose), it never zooms, and it only touches what a person touches (the look, the
// fire button, the health kit when hurt). It must win the first Career levels, outlive the
// first Survival minute and live half a minute in any bounty level; the exact-aim bots of
// LevelScenarioTest prove the rest beatable.

#include <gtest/gtest.h>

#include "tests/levels/LevelConsoleTest.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/play/GameManager.h"
#include "game/play/HudWidgets.h"
#include "game/play/InGameUIHandler.h"
#include "game/play/LevelInfo.h"
#include "game/play/SurvivalMode.h"
#include "game/player/AimCommand.h"
#include "game/player/CameraControllesAssaults.h"
#include "game/player/playercontroller.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/raycastfire.h"
#include "game/zombies/ZombieBehavior.h"
#include "platform/app/Console.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/store/Prefs.h"

namespace {

constexpr double kFrame = 1.0 / 30.0;
constexpr float kReaction = 0.3f;    // seconds from a new target to the first shot
constexpr float kAimError = 3.0f;    // degrees, each way, around the body's middle
constexpr float kJitterEvery = 0.3f; // the hand settles on a new error this often

using Mode = StaticVariables::e_GameMode;

struct Case {
    const char* scene;
    Mode mode;
    int level;
    std::uint64_t seed;
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    std::string what = c.mode == Mode::Survival ? "Survival"
                       : c.mode == Mode::Bounty ? "Bounty"
                                                : "Level_" + std::to_string(c.level);
    return what + "_seed" + std::to_string(c.seed);
}

std::vector<Case> cases() {
    std::vector<Case> out;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        out.push_back({"Theme_1", Mode::Career, 1, seed});
        out.push_back({"Theme_3", Mode::Career, 2, seed});
        out.push_back({"Theme_3", Mode::Career, 3, seed});
        out.push_back({"Theme_1", Mode::Survival, 1, seed});
        out.push_back({"BountySet_2", Mode::Bounty, 1, seed});
    }
    return out;
}

// The hand's own noise: a small generator of its own, so the game's random draws stay the same
// whatever the bot does.
struct Hand {
    std::uint64_t s;
    float next() { // uniform in [-1, 1]
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return float(s % 20001) / 10000.0f - 1.0f;
    }
};

class NewPlayer : public LevelConsoleTest<Case> {
protected:
    NewPlayer() : LevelConsoleTest<Case>("gs-newplayer") {}
    static std::vector<ZombieBehavior*> live() {
        std::vector<ZombieBehavior*> out;
        std::vector<gs::Ref<ZombieBehavior>>* list = nullptr;
        if (StaticVariables::m_GameMode == Mode::Survival) {
            if (SurvivalMode::_instance) list = &SurvivalMode::_instance->mlist_Zombies;
        } else if (LevelInfo* level = LevelInfo::Active()) {
            if (LevelData* wave = level->CurrentWave()) list = &wave->mlist_Zombies;
        }
        if (list)
            for (auto& z : *list)
                if (z && z->mf_Currenthealth > 0.0f && z->gameObject()->activeInHierarchy()) out.push_back(z.get());
        return out;
    }
    static glm::vec3 eye() {
        if (auto* cam = CameraControllesAssaults::myScript.get()) return cam->transform()->position();
        return glm::vec3(0.0f);
    }
    static glm::vec3 playerPos() {
        GameManager* gm = GameManager::_instance.get();
        return gm && gm->mg_PlayerIns ? gm->mg_PlayerIns->transform()->position() : glm::vec3(0.0f);
    }
    // Where a person aims: the middle of the zombie's solid part nearest the middle of its whole
    // figure (its hips or chest). The figure's middle itself can be air: a zombie reaching out
    // for the player has it in front of its chest, and a shot there passes between the limbs.
    static glm::vec3 bodyPoint(ZombieBehavior* z) {
        const glm::vec3 middle = AimCommand::AimPoint(z->gameObject());
        glm::vec3 best = middle;
        float bestD = 1e9f;
        for (gs::Collider* c : z->gameObject()->GetComponentsInChildren<gs::Collider>()) {
            if (!c->enabled() || c->isTrigger()) continue;
            const glm::vec3 at = c->bounds().center;
            if (glm::length(at - middle) < bestD) {
                bestD = glm::length(at - middle);
                best = at;
            }
        }
        return best;
    }
    // Whether the gun, aimed straight at the zombie's body, would hit it: what a person sees.
    static bool inSight(ZombieBehavior* z) {
        GameManager* gm = GameManager::_instance.get();
        if (!gm || !gm->mg_PlayerIns) return false;
        glm::vec3 from = eye();
        glm::vec3 to = bodyPoint(z);
        glm::vec3 d = to - from;
        if (glm::length(d) < 1e-3f) return true;
        gs::RaycastHit hit;
        for (raycastfire* rf : gm->mg_PlayerIns->GetComponentsInChildren<raycastfire>(false))
            if (rf->gameObject()->activeInHierarchy()) {
                if (!gs::Physics::Raycast(from, glm::normalize(d), hit, rf->range, rf->mask, gs::QueryTriggerInteraction::Ignore))
                    return false;
                for (gs::Transform* t = hit.gameObject() ? hit.gameObject()->transform() : nullptr; t; t = t->parent())
                    if (t->gameObject() == z->gameObject()) return true;
                return false;
            }
        return true; // no gun out yet: nothing blocks the look
    }

    // Plays until the level ends or `limit` game seconds pass.
    void play(Hand& hand, float limit) {
        const float start = gs::Time::time();
        ZombieBehavior* target = nullptr;
        float seenAt = 0.0f, jitterAt = -1.0f, ex = 0.0f, ey = 0.0f;
        int kits = StaticVariables::_iHealthCount();
        int slowMotion = StaticVariables::_iSlowMotionCount();
        bool firing = false;
        auto fire = [&](bool on) {
            // the button's hold is sent again each step, as the exact-aim bot does
            if (!on && !firing) return;
            q(std::string("call InGameUIHandler Btn_Shoot ") + (on ? "true" : "false"));
            firing = on;
        };
        while (!over() && gs::Time::time() - start < limit) {
            const float now = gs::Time::time();
            // the nearest zombie in sight; a person sticks to a target while it stays in sight
            std::vector<ZombieBehavior*> zs = live();
            bool keep = false;
            for (ZombieBehavior* z : zs)
                if (z == target && inSight(z)) keep = true;
            if (!keep) {
                ZombieBehavior* best = nullptr;
                float bestD = 1e9f;
                for (ZombieBehavior* z : zs) {
                    float d = glm::length(z->transform()->position() - playerPos());
                    if (d < bestD && inSight(z)) {
                        best = z;
                        bestD = d;
                    }
                }
                if (best != target) {
                    target = best;
                    seenAt = now;
                    fire(false);
                }
            }
            if (target) {
                if (now >= jitterAt) {
                    ex = hand.next() * kAimError;
                    ey = hand.next() * kAimError;
                    jitterAt = now + kJitterEvery;
                }
                glm::vec3 from = eye();
                glm::vec3 at = bodyPoint(target);
                glm::vec3 d = at - from;
                float dist = glm::length(d);
                if (dist > 1e-3f) {
                    glm::vec3 f = d / dist;
                    glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), f) + glm::vec3(1e-6f, 0, 0));
                    glm::vec3 up = glm::cross(f, right);
                    const float k = 3.14159265f / 180.0f;
                    AimCommand::AimAt(from + dist * (f + right * std::tan(ex * k) + up * std::tan(ey * k)));
                }
                fire(now - seenAt >= kReaction);
                // the big one the level's warning announced: slow motion once it is close
                if (slowMotion > 0 && now - seenAt >= kReaction && target->mf_MaxHealth > 150.0f &&
                    glm::length(target->transform()->position() - playerPos()) < 16.0f) {
                    if (LevelInfo* level = LevelInfo::Active(); level && level->CanStartSlowMotion()) {
                        q("call InGameUIHandler OnBtnClick Btn_SlowMotion");
                        --slowMotion;
                    }
                }
            } else {
                fire(false);
            }
            auto* pc = playercontroller::_instance.get();
            if (pc && pc->mf_PlayerCurrentHealth > 0.0f && pc->mf_PlayerCurrentHealth < 40.0f && kits > 0) {
                q("call InGameUIHandler OnBtnClick Btn_Health");
                --kits;
            }
            q("frames 3");
            if (LevelInfo* level = LevelInfo::Active(); level && level->mi_DoneCount > 0 && firstKill_ < 0.0f)
                firstKill_ = gs::Time::time() - start;
            if (std::getenv("GS_DEBUG_BOT") && target) {
                glm::vec3 a = target->transform()->position();
                std::fprintf(stderr, "t %.1f target (%.1f %.1f) hp %.0f firing %d ammo %s / %s\n", now, a.x, a.z,
                             target->mf_Currenthealth, int(firing), q("get genericShooter currentammo").c_str(),
                             q("get genericShooter ammo").c_str());
            }
        }
        fire(false);
    }
    float firstKill_ = -1.0f; // seconds of play before the first kill
};

TEST_P(NewPlayer, WinsTheFirstLevelsAndOutlivesTheFirstSurvivalMinute) {
    const Case c = GetParam();
    StaticVariables::m_GameMode = c.mode;
    StaticVariables::_iCurrentLevel(c.level);
    StaticVariables::m_iUnlockedLevels(c.level);
    gs::Random::InitState(c.seed);
    ASSERT_EQ(q(std::string("load ") + c.scene), "ok");
    q("frames 2");
    Hand hand{0x9e3779b97f4a7c15ull ^ (c.seed * 0x2545f4914f6cdd1dull)};
    q("wait 1.5"); // the weapon comes out
    auto* pc = playercontroller::_instance.get();
    ASSERT_NE(pc, nullptr);
    if (std::getenv("GS_DEBUG_BOT")) {
        glm::vec3 p = playerPos();
        std::fprintf(stderr, "player (%.1f %.1f %.1f) health %.1f\n", p.x, p.y, p.z, pc->mf_PlayerCurrentHealth);
        for (ZombieBehavior* z : live()) {
            glm::vec3 a = z->transform()->position();
            std::fprintf(stderr, "  zombie %s (%.1f %.1f %.1f) sight %d\n", z->gameObject()->name().c_str(), a.x, a.y, a.z,
                         int(inSight(z)));
        }
    }
    if (c.mode == Mode::Survival) {
        play(hand, 60.0f);
        EXPECT_FALSE(over()) << "died in the first Survival minute, health " << pc->mf_PlayerCurrentHealth;
        // then on to the end, and the results page must say what the HUD said
        play(hand, 240.0f);
        if (InGameUIHandler* hud = InGameUIHandler::_instance.get(); hud && over()) {
            const std::string shown = HudWidgets::GetText(hud->Text_KilledCount);
            q("wait 2.5");
            EXPECT_EQ(shown.substr(shown.rfind(' ') + 1), HudWidgets::GetText(hud->Text_SurvivalKilledCount)) << shown;
            if (std::getenv("GS_LEVELS_REPORT"))
                std::fprintf(stderr, "hud '%s', results '%s'\n", shown.c_str(),
                             HudWidgets::GetText(hud->Text_SurvivalKilledCount).c_str());
        }
        ASSERT_NE(SurvivalMode::_instance.get(), nullptr);
        LevelInfo* level = LevelInfo::Active();
        ASSERT_NE(level, nullptr);
        EXPECT_GT(level->mi_DoneCount, 0);
        // the HUD's counter and the results page read the same kills
        InGameUIHandler* hud = InGameUIHandler::_instance.get();
        ASSERT_NE(hud, nullptr);
        const std::string counter = HudWidgets::GetText(hud->Text_KilledCount);
        EXPECT_EQ(counter.substr(counter.rfind(' ') + 1), std::to_string(level->mi_DoneCount)) << counter;
    } else if (c.mode == Mode::Bounty) {
        // the drawn bounty level must give a newcomer half a minute at least (won or still alive)
        play(hand, 30.0f);
        EXPECT_TRUE(state() != GameManager::e_GameState::LF && state() != GameManager::e_GameState::Revive)
            << "died within 30 s of bounty level " << StaticVariables::_iCurrentLevel() << ", health "
            << pc->mf_PlayerCurrentHealth;
    } else {
        play(hand, 300.0f);
        LevelInfo* level = LevelInfo::Active();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(state(), GameManager::e_GameState::LC)
            << "level " << c.level << " lost: " << level->mi_DoneCount << " of " << level->mi_Totaltargets << " killed, health "
            << pc->mf_PlayerCurrentHealth;
        // the first level teaches by a quick first kill
        if (c.level == 1) {
            EXPECT_GE(firstKill_, 0.0f);
            EXPECT_LT(firstKill_, 10.0f);
        }
    }
    if (std::getenv("GS_LEVELS_REPORT")) {
        LevelInfo* level = LevelInfo::Active();
        std::fprintf(stderr, "new player, level %d mode %d seed %llu: %d kills, health %.1f, %.1f s, state %d\n",
                     c.mode == Mode::Bounty ? StaticVariables::_iCurrentLevel() : c.level, int(c.mode),
                     (unsigned long long)c.seed, level ? level->mi_DoneCount : -1, pc->mf_PlayerCurrentHealth, gs::Time::time(),
                     int(state()));
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, NewPlayer, ::testing::ValuesIn(cases()), caseName);

} // namespace
