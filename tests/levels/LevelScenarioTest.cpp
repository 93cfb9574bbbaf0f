// Every level of a play scene played to its end through the console, the way a player would:
// aim at a live zombie (its head when it has one, a barrel when the zombie stands by one),
// hold the HUD's fire button, and go on until the level is complete. Then the reward and the
// unlock are checked against the results rules. The scene is named by GS_LEVEL_SCENE, so one
// source serves the four scene executables.

#include <gtest/gtest.h>

#include "tests/levels/LevelConsoleTest.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/play/GameManager.h"
#include "game/play/InGameUIHandler.h"
#include "game/play/LevelInfo.h"
#include "game/play/LevelResults.h"
#include "game/player/AimCommand.h"
#include "game/player/playercontroller.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/barrel.h"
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
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Physics.h"
#include "platform/store/Prefs.h"

#ifndef GS_LEVEL_SCENE
#error "GS_LEVEL_SCENE names the scene under test"
#endif

namespace {

constexpr double kFrame = 1.0 / 30.0;
// Game seconds a level may take before the run counts as stuck.
constexpr float kLevelCap = 420.0f;

struct Case {
    StaticVariables::e_GameMode mode;
    int level; // Career level number, or the bounty index to draw
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return (info.param.mode == StaticVariables::e_GameMode::Bounty ? "Bounty_" : "Level_") + std::to_string(info.param.level);
}

std::vector<Case> scenarioCases() {
    const std::string scene = GS_LEVEL_SCENE;
    std::vector<Case> out;
    auto career = [&](std::initializer_list<int> levels) {
        for (int n : levels) out.push_back({StaticVariables::e_GameMode::Career, n});
    };
    if (scene == "Theme_1") career({1, 4, 6, 9, 12, 16, 19});
    if (scene == "Theme_2") career({5, 8, 11, 14, 15, 18, 20});
    if (scene == "Theme_3") career({2, 3, 7, 10, 13, 17});
    if (scene == "BountySet_2")
        for (int k = 0; k < 3; ++k) out.push_back({StaticVariables::e_GameMode::Bounty, k});
    return out;
}

class LevelScenario : public LevelConsoleTest<Case> {
protected:
    LevelScenario() : LevelConsoleTest<Case>("gs-levels") {}
    void SetUp() override {
        LevelConsoleTest<Case>::SetUp();
        gs::Random::InitState(7);
    }
    static std::vector<ZombieBehavior*> liveZombies(LevelInfo* level) {
        std::vector<ZombieBehavior*> out;
        if (LevelData* wave = level->CurrentWave())
            for (auto& z : wave->mlist_Zombies)
                if (z && z->mf_Currenthealth > 0.0f && z->gameObject()->activeInHierarchy()) out.push_back(z.get());
        return out;
    }
    static gs::GameObject* findTagged(gs::Transform* t, const std::string& tag) {
        if (t->gameObject()->tag() == tag) return t->gameObject();
        for (gs::Transform* c : t->children())
            if (gs::GameObject* hit = findTagged(c, tag)) return hit;
        return nullptr;
    }
    static glm::vec3 playerPos() {
        GameManager* gm = GameManager::_instance.get();
        return gm && gm->mg_PlayerIns ? gm->mg_PlayerIns->transform()->position() : glm::vec3(0.0f);
    }
    // The ray the weapon in hand would fire now: what it hits first.
    static gs::GameObject* inLine() {
        GameManager* gm = GameManager::_instance.get();
        if (!gm || !gm->mg_PlayerIns) return nullptr;
        for (raycastfire* rf : gm->mg_PlayerIns->GetComponentsInChildren<raycastfire>(false))
            if (rf->gameObject()->activeInHierarchy()) {
                gs::RaycastHit hit;
                if (!gs::Physics::Raycast(rf->transform()->position(), rf->transform()->forward(), hit, rf->range, rf->mask,
                                          gs::QueryTriggerInteraction::Ignore))
                    return nullptr;
                return hit.gameObject();
            }
        return nullptr;
    }
    static bool belongsTo(gs::GameObject* hit, gs::GameObject* target) {
        for (gs::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
            if (t->gameObject() == target) return true;
        return false;
    }
    // How urgent a zombie is (lower first). A brute kills with one blow but stands still while
    // it is hit: it comes first once it is close; then a zombie at the player's throat or at the
    // civilian's, a crawler before it is too low to hit, whatever flies at the face, the nearest.
    float urgency(ZombieBehavior* z, const glm::vec3& me, const std::optional<glm::vec3>& civilian) const {
        float d = glm::length(z->transform()->position() - me);
        bool brute = z->mf_MaxHealth > 150.0f;
        bool atCivilian = civilian && z->m_ZombieBehavior == ZombieBehavior::e_ZombieBehavior::AttackOthers &&
                          glm::length(z->transform()->position() - *civilian) < 7.0f;
        return brute && d < 8.0f                ? d - 400.0f
               : d < 3.0f && !brute             ? d - 300.0f
               : atCivilian                     ? d - 250.0f
               : brute && d < 20.0f             ? d - 200.0f
               : z->mb_CrawlBehave && d < 10.0f ? d - 150.0f
               : z->_isFlyingType               ? d - 100.0f
                                                : d;
    }
    // Aims at the most urgent zombie the weapon can reach: its head (the middle of its body
    // when the head cannot be hit from here), or a barrel beside it when the player stands clear
    // of the blast. Returns false when nothing can be hit now: the player holds fire instead of
    // emptying the magazine into a wreck.
    bool aimAtNext(LevelInfo* level) {
        std::vector<ZombieBehavior*> zs = liveZombies(level);
        glm::vec3 me = playerPos();
        std::optional<glm::vec3> civilian;
        if (LevelData* wave = level->CurrentWave())
            if (wave->mt_AttackObj) civilian = wave->mt_AttackObj->position();
        std::sort(zs.begin(), zs.end(),
                  [&](ZombieBehavior* a, ZombieBehavior* b) { return urgency(a, me, civilian) < urgency(b, me, civilian); });
        for (ZombieBehavior* z : zs) {
            std::vector<gs::GameObject*> aims;
            glm::vec3 zp = z->transform()->position();
            for (auto& b : barrels_)
                if (b && b->gameObject()->activeInHierarchy() && glm::length(b->transform()->position() - zp) < 2.5f &&
                    glm::length(b->transform()->position() - me) > 7.0f)
                    aims.push_back(b->gameObject());
            if (gs::GameObject* head = findTagged(z->transform(), "Zombie_Head")) aims.push_back(head);
            aims.push_back(z->gameObject());
            for (gs::GameObject* aim : aims) {
                if (q("aim " + aim->path()).rfind("ok", 0) != 0) continue;
                gs::GameObject* hit = inLine();
                if (belongsTo(hit, aim) || belongsTo(hit, z->gameObject())) {
                    target_ = z;
                    return true;
                }
            }
        }
        target_ = nullptr;
        return false;
    }
    void collectBarrels() {
        barrels_.clear();
        if (gs::GameObject* props = gs::GameObject::Find("Props"))
            for (gs::Transform* c : props->transform()->children())
                if (auto* b = c->GetComponent<barrel>()) barrels_.emplace_back(b);
    }

    // Plays the active level to its end; returns the game seconds it took.
    float playToTheEnd(LevelInfo* level) {
        const float start = gs::Time::time();
        int healthKits = StaticVariables::_iHealthCount();
        int slowMotion = StaticVariables::_iSlowMotionCount();
        int grenades = StaticVariables::_iGranedeCount();
        q("call InGameUIHandler OnBtnClick Btn_Zoom");
        while (!over() && gs::Time::time() - start < kLevelCap) {
            if (liveZombies(level).empty()) {
                q("call InGameUIHandler Btn_Shoot false");
                q("wait 0.25");
                continue;
            }
            // A player tops the magazine up in a lull instead of letting it run dry at a brute's
            // feet: a magazine emptied with the brute 5 m off gives it the reload's two seconds
            // to walk up and strike, and whether the last round falls there is chance.
            if (magazine() < 15 && reserve() > 0 && nothingWithin(level, 10.0f)) {
                q("call InGameUIHandler Btn_Shoot false");
                q("call genericShooter reload");
                q("frames 3");
                continue;
            }
            if (!aimAtNext(level)) {
                q("call InGameUIHandler Btn_Shoot false");
                q("frames 3");
                continue;
            }
            q("call InGameUIHandler Btn_Shoot true");
            if (grenades > 0)
                if (float d = glm::length(target_->transform()->position() - playerPos());
                    target_->mf_MaxHealth > 150.0f && d > 7.0f && d < 14.0f) {
                    q("call InGameUIHandler OnBtnClick Btn_Granede");
                    --grenades;
                }
            q("frames 3");
            // the consumables, as a player uses them: a health kit when hurt, slow motion when a
            // brute (or anything tough) is about to reach the player
            auto* pc = playercontroller::_instance.get();
            if (pc && pc->mf_PlayerCurrentHealth > 0.0f && pc->mf_PlayerCurrentHealth < 55.0f && healthKits > 0) {
                q("call InGameUIHandler OnBtnClick Btn_Health");
                --healthKits;
            }
            if (slowMotion > 0 && level->CanStartSlowMotion())
                for (ZombieBehavior* z : liveZombies(level))
                    if (z->mf_MaxHealth > 150.0f && glm::length(z->transform()->position() - playerPos()) < 14.0f) {
                        q("call InGameUIHandler OnBtnClick Btn_SlowMotion");
                        --slowMotion;
                        break;
                    }
        }
        q("call InGameUIHandler Btn_Shoot false");
        return gs::Time::time() - start;
    }
    int magazine() { return std::atoi(q("get genericShooter currentammo").c_str() + 3); }
    int reserve() { return std::atoi(q("get genericShooter ammo").c_str() + 3); }
    static bool nothingWithin(LevelInfo* level, float metres) {
        for (ZombieBehavior* z : liveZombies(level))
            if (glm::length(z->transform()->position() - playerPos()) < metres) return false;
        return true;
    }
    std::vector<gs::Ref<barrel>> barrels_;
    ZombieBehavior* target_ = nullptr;
    static std::string alive(LevelInfo* level) {
        std::ostringstream o;
        for (ZombieBehavior* z : liveZombies(level)) {
            glm::vec3 p = z->transform()->position();
            o << " " << z->gameObject()->path() << " health " << z->mf_Currenthealth << " at (" << p.x << ", " << p.y << ", "
              << p.z << ")";
            if (auto* a = z->GetComponent<gs::NavMeshAgent>()) {
                glm::vec3 d = a->destination();
                o << " agent on mesh " << a->isOnNavMesh() << " path " << a->hasPath() << " enabled " << a->enabled() << " to ("
                  << d.x << ", " << d.z << ") state " << int(z->m_Animstate);
            }
        }
        return o.str();
    }
};

TEST_P(LevelScenario, PlaysToLevelCompleteAndPays) {
    const Case c = GetParam();
    StaticVariables::m_GameMode = c.mode;
    StaticVariables::_iCurrentLevel(c.level);
    StaticVariables::m_iUnlockedLevels(std::max(1, c.level));
    const int coins0 = StaticVariables::_iTotalCoins();
    const int gold0 = StaticVariables::_iTotalGold();
    // The scene draws the bounty level itself: load again with another seed until it drew the
    // case's index.
    // GS_LEVELS_SEED=N plays the level from another seed: a level that only some seeds win is too
    // tight and wants balancing.
    for (int seed = std::getenv("GS_LEVELS_SEED") ? std::atoi(std::getenv("GS_LEVELS_SEED")) : 1;; ++seed) {
        gs::Random::InitState(std::uint64_t(seed));
        ASSERT_EQ(q(std::string("load ") + GS_LEVEL_SCENE), "ok");
        q("frames 2");
        if (c.mode != StaticVariables::e_GameMode::Bounty || StaticVariables::_iCurrentLevel() == c.level) break;
        ASSERT_LT(seed, 50) << "the bounty draw never gave " << c.level;
    }
    LevelInfo* level = LevelInfo::Active();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(gs::NavMesh::hasMesh()) << "the scene's ground baked no navigation mesh";
    ASSERT_FALSE(level->m_LevelTargets.empty());
    collectBarrels();
    q("wait 1.5"); // the weapon comes out

    auto rounds = [&] {
        return std::atoi(q("get genericShooter currentammo").c_str() + 3) + std::atoi(q("get genericShooter ammo").c_str() + 3);
    };
    const int rounds0 = rounds();
    float took = playToTheEnd(level);
    RecordProperty("rounds_used", rounds0 - rounds());
    auto* pc = playercontroller::_instance.get();
    // GS_LEVELS_REPORT=1 prints what a level cost, for tuning its waves against the magazine, and
    // its exact outcome, which the side-by-side test compares between copies.
    if (std::getenv("GS_LEVELS_REPORT"))
        std::fprintf(stderr, "level %d: %d of %d rounds, %.4f s, frame %lld, %d kills, state %d, health %.4f\n", c.level,
                     rounds0 - rounds(), rounds0, took, gs::Time::frameCount(), level->mi_DoneCount, int(state()),
                     pc ? pc->mf_PlayerCurrentHealth : -1.0f);
    ASSERT_EQ(state(), GameManager::e_GameState::LC)
        << "civilian lost: " << q("logged Save Others") << ", player died: " << q("logged Player Died") << ", after " << took
        << " s in wave " << level->mi_CurrentWave + 1 << " of " << level->m_LevelTargets.size() << ", " << level->mi_DoneCount
        << " of " << level->mi_Totaltargets << " killed, player health " << (pc ? pc->mf_PlayerCurrentHealth : -1.0f)
        << ", ammunition " << q("get genericShooter currentammo") << " + " << q("get genericShooter ammo")
        << "; alive:" << alive(level);
    EXPECT_EQ(level->mi_DoneCount, level->mi_Totaltargets);
    q("wait 2.2");
    InGameUIHandler* hud = InGameUIHandler::_instance.get();
    ASSERT_NE(hud, nullptr);
    const int hs = hud->_iHeadShots;
    const LevelReward rules = LevelResults::Compute(c.mode, c.level, level->mi_DoneCount, hs);
    EXPECT_EQ(StaticVariables::_iTotalCoins() - coins0, rules.totalReward);
    EXPECT_EQ(hud->_iTotalReward, rules.totalReward);
    if (c.mode == StaticVariables::e_GameMode::Career) {
        EXPECT_EQ(q("active LevelComplete"), "ok true");
        EXPECT_EQ(StaticVariables::_iTotalCoins() - coins0, c.level * 215 + hs * 100);
        EXPECT_EQ(StaticVariables::m_iUnlockedLevels(), std::min(20, c.level + 1));
    } else {
        EXPECT_EQ(q("active BountyLC"), "ok true");
        EXPECT_EQ(StaticVariables::_iTotalCoins() - coins0, level->mi_DoneCount * 50 + hs * 100);
        EXPECT_EQ(StaticVariables::m_iUnlockedLevels(), std::max(1, c.level)); // nothing unlocked
    }
    EXPECT_EQ(StaticVariables::_iTotalGold() - gold0, hs * 25);
}

INSTANTIATE_TEST_SUITE_P(Scene, LevelScenario, ::testing::ValuesIn(scenarioCases()), caseName);

} // namespace
