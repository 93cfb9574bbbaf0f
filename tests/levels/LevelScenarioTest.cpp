// Every level of a play scene played to its end through the console, the way a player would:
// aim at a live zombie (its head when it has one, a barrel when the zombie stands by one),
// hold the HUD's fire button, and go on until the level is complete. Then the reward and the
// unlock are checked against the results rules. The scene is named by GS_LEVEL_SCENE, so one
// source serves the four scene executables.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/play/GameManager.h"
#include "game/play/InGameUIHandler.h"
#include "game/play/LevelInfo.h"
#include "game/play/PlayHooks.h"
#include "game/player/playercontroller.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/barrel.h"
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
    return (info.param.mode == StaticVariables::e_GameMode::Bounty ? "Bounty_" : "Level_") +
           std::to_string(info.param.level);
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

class LevelScenario : public ::testing::TestWithParam<Case> {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        gs::World::get().reset();
        gs::Log::setEcho(false);
        gs::Paths::setContentDir(GS_CONTENT_DIR);
        dir = std::filesystem::temp_directory_path() / ("gs-levels-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        gs::Prefs::open(dir);
        gs::Console::installCoreCommands(kFrame);
        gs::Random::InitState(7);
        PlayHooks::clear();
        gs::Time::timeScale(1);
    }
    void TearDown() override {
        gs::World::get().reset();
        gs::Prefs::close();
        std::filesystem::remove_all(dir);
    }
    std::string q(const std::string& cmd) {
        std::istringstream in(cmd + "\n");
        std::ostringstream out;
        gs::Console::run(in, out);
        std::string line = out.str();
        if (!line.empty() && line.back() == '\n') line.pop_back();
        return line;
    }
    static GameManager::e_GameState state() {
        GameManager* gm = GameManager::_instance.get();
        return gm ? gm->m_GameState : GameManager::e_GameState::None;
    }
    static bool over() {
        return state() == GameManager::e_GameState::LC || state() == GameManager::e_GameState::LF;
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
    // What a player shoots next: flyers first (they come straight at the face), then the
    // nearest zombie; a barrel beside the target when the player stands clear of the blast.
    gs::GameObject* pickTarget(LevelInfo* level) {
        std::vector<ZombieBehavior*> zs = liveZombies(level);
        if (zs.empty()) return nullptr;
        glm::vec3 me = playerPos();
        ZombieBehavior* best = nullptr;
        float bestScore = 1e9f;
        for (ZombieBehavior* z : zs) {
            float d = glm::length(z->transform()->position() - me);
            float score = z->_isFlyingType ? d - 100.0f : d;
            if (score < bestScore) bestScore = score, best = z;
        }
        glm::vec3 zp = best->transform()->position();
        for (barrel* b : barrels_)
            if (b && b->gameObject()->activeInHierarchy()) {
                glm::vec3 bp = b->transform()->position();
                if (glm::length(bp - zp) < 2.5f && glm::length(bp - me) > 7.0f) return b->gameObject();
            }
        if (gs::GameObject* head = findTagged(best->transform(), "Zombie_Head")) return head;
        return best->gameObject();
    }
    void collectBarrels() {
        barrels_.clear();
        if (gs::GameObject* props = gs::GameObject::Find("Props"))
            for (gs::Transform* c : props->transform()->children())
                if (auto* b = c->GetComponent<barrel>()) barrels_.push_back(b);
    }

    // Plays the active level to its end; returns the game seconds it took.
    float playToTheEnd(LevelInfo* level) {
        const float start = gs::Time::time();
        int healthKits = StaticVariables::_iHealthCount();
        q("call InGameUIHandler OnBtnClick Btn_Zoom");
        while (!over() && gs::Time::time() - start < kLevelCap) {
            gs::GameObject* target = pickTarget(level);
            if (!target) {
                q("call InGameUIHandler Btn_Shoot false");
                q("wait 0.25");
                continue;
            }
            q("aim " + target->path());
            q("call InGameUIHandler Btn_Shoot true");
            q("frames 3");
            auto* pc = playercontroller::_instance.get();
            if (pc && pc->mf_PlayerCurrentHealth < 35.0f && healthKits > 0) {
                q("call InGameUIHandler OnBtnClick Btn_Health");
                --healthKits;
            }
        }
        q("call InGameUIHandler Btn_Shoot false");
        return gs::Time::time() - start;
    }
    std::vector<barrel*> barrels_;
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
    for (int seed = 1;; ++seed) {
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

    float took = playToTheEnd(level);
    auto* pc = playercontroller::_instance.get();
    ASSERT_EQ(state(), GameManager::e_GameState::LC)
        << "after " << took << " s in wave " << level->mi_CurrentWave + 1 << " of " << level->m_LevelTargets.size()
        << ", " << level->mi_DoneCount << " of " << level->mi_Totaltargets << " killed, player health "
        << (pc ? pc->mf_PlayerCurrentHealth : -1.0f);
    EXPECT_EQ(level->mi_DoneCount, level->mi_Totaltargets);
    q("wait 2.2");
    InGameUIHandler* hud = InGameUIHandler::_instance.get();
    ASSERT_NE(hud, nullptr);
    const int hs = hud->_iHeadShots;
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
