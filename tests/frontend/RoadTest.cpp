// One player's road: the title page, Career, level 1 bought with the starting weapon, the level
// won, and back on level selection with level 2 open; then a lost level retried from there.

#include <chrono>
#include <thread>

#include "frontend/LevelSelectionHandler.h"
#include "frontend/UpgradeManager.h"
#include "game/play/LevelInfo.h"
#include "game/zombies/ZombieBehavior.h"
#include "platform/data/SceneManager.h"
#include "tests/frontend/MenuFixture.h"

namespace {

class RoadTest : public MenuFixture {
protected:
    // Runs frames until the named scene is the one shown: the loading scene waits two seconds
    // of game time, then a worker thread reads the scene file, however long that takes here.
    bool reach(const std::string& scene) {
        for (int i = 0; i < 30000; ++i) {
            if (gs::SceneManager::activeSceneName() == scene && !gs::SceneManager::loadPending()) return true;
            q("frames 1");
            if (gs::SceneManager::loadPending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void winLevel() {
        q("frames 2");
        LevelInfo* level = LevelInfo::Active();
        ASSERT_NE(level, nullptr);
        ASSERT_GE(level->m_LevelTargets.size(), 1u);
        for (std::size_t wave = 0; wave < level->m_LevelTargets.size(); ++wave) {
            for (int i = 0; i < 20 && level->mi_CurrentWave == int(wave) && level->CurrentWave()->mlist_Zombies.empty(); ++i)
                q("wait 0.5");
            q("call LevelInfo Set_AlertEnimies");
            for (auto& z : std::vector<gs::Ref<ZombieBehavior>>(level->CurrentWave()->mlist_Zombies))
                if (z) z->ApplyDamage(1000.0f, 0);
            q("frames 1");
        }
        EXPECT_EQ(q("get GameManager m_GameState"), "ok LC");
        q("wait 2.2");
    }
};

TEST_F(RoadTest, TitlePageToLevelOneAndBackToLevelSelectionWithLevelTwoOpen) {
    loadMenu(100);
    ASSERT_EQ(q("click Btn_GotoMenu"), "ok");
    q("wait 0.5");
    ASSERT_EQ(q("click Btn_Play"), "ok");
    q("wait 0.5");
    ASSERT_EQ(q("click Btn_Career"), "ok");
    q("wait 0.5");
    ASSERT_EQ(q("click Btn_Start"), "ok");
    q("wait 0.5");
    ASSERT_EQ(q("click Btn_Play"), "ok");
    EXPECT_EQ(StaticVariables::_sSceneToLoad, "Theme_1");
    ASSERT_TRUE(reach("Theme_1"));
    winLevel();
    EXPECT_EQ(v("active LevelComplete"), "true");
    EXPECT_EQ(StaticVariables::m_iUnlockedLevels(), 2);
    EXPECT_GE(StaticVariables::_iTotalCoins(), 215);
    ASSERT_EQ(q("click HUD/LevelComplete/Btn_LCNext"), "ok");
    ASSERT_TRUE(reach("Menu"));
    q("frames 3");
    EXPECT_EQ(v("active LevelSelection"), "true");
    ASSERT_NE(LevelSelectionHandler::_instance.get(), nullptr);
    EXPECT_EQ(LevelSelectionHandler::_instance->_iLevelID, 2);
    EXPECT_EQ(v("text Text_LevelStatus"), "START");
    EXPECT_EQ(v("active Canvas/LevelSelection/Strip/Viewport/Content/Level_2/Lock"), "false");

    // Level 2, lost: the fail page leads back to level selection on the same level.
    ASSERT_EQ(q("click Btn_Start"), "ok");
    q("wait 0.5");
    ASSERT_EQ(q("click Btn_Play"), "ok");
    EXPECT_EQ(StaticVariables::_sSceneToLoad, "Theme_3");
    ASSERT_TRUE(reach("Theme_3"));
    q("wait 1");
    q("call playercontroller ApplyDamage 100000");
    q("frames 2");
    // the first death offers a revive; given up, the level fails
    EXPECT_EQ(v("active Revive"), "true");
    ASSERT_EQ(q("click HUD/Revive/Btn_GiveUp"), "ok");
    q("wait 0.5");
    EXPECT_EQ(v("active LevelFail"), "true");
    ASSERT_EQ(q("click HUD/LevelFail/Btn_LCNext"), "ok");
    ASSERT_TRUE(reach("Menu"));
    q("frames 3");
    EXPECT_EQ(LevelSelectionHandler::_instance->_iLevelID, 2);
    ASSERT_EQ(q("click Btn_Start"), "ok");
    EXPECT_EQ(v("active UpgradeScreen"), "true");
}

} // namespace
