// The real play scene "Theme_1" from the game's content, played headless through the console:
// Career level 1 to its results page, and a Survival run until the player dies.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "game/play/GameManager.h"
#include "game/play/HudWidgets.h"
#include "game/play/InGameUIHandler.h"
#include "game/play/LevelInfo.h"
#include "game/play/SurvivalMode.h"
#include "game/player/playercontroller.h"
#include "game/state/StaticVariables.h"
#include "game/zombies/ZombieBehavior.h"
#include "platform/app/Console.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/Reachability.h"
#include "platform/store/Prefs.h"
#include "platform/ui/UiSystem.h"
#include "remote/ZAROMoreGames.h"

namespace {

class Theme1Test : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        gs::World::get().reset();
        gs::Log::setEcho(false);
        gs::Paths::setContentDir(GS_CONTENT_DIR);
        dir = std::filesystem::temp_directory_path() / ("gs-theme1-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        gs::Prefs::open(dir);
        gs::Console::installCoreCommands(1.0f / 60.0f);
        gs::Random::InitState(3);
        gs::Time::timeScale(1);
    }
    void TearDown() override {
        gs::World::get().reset();
        gs::Prefs::close();
        std::filesystem::remove_all(dir);
    }
    std::string q(const std::string& cmd) { return gs::Console::reply(cmd); }
    // Every component type the scene and the templates name, and the first one the build lacks.
    static std::string missingComponentType() {
        namespace fs = std::filesystem;
        std::vector<fs::path> files{fs::path(GS_CONTENT_DIR) / "scenes" / "Theme_1.json"};
        for (auto& e : fs::directory_iterator(fs::path(GS_CONTENT_DIR) / "templates"))
            if (e.path().extension() == ".json") files.push_back(e.path());
        const std::regex typeKey("\"type\"\\s*:\\s*\"(\\w+)\"\\s*,\\s*\"fields\"");
        for (auto& f : files) {
            std::ifstream in(f);
            std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator it(data.begin(), data.end(), typeKey), end; it != end; ++it)
                if (!gs::TypeRegistry::instance().find((*it)[1].str())) return (*it)[1].str();
        }
        return {};
    }
    // The scene names platform components (renderers, colliders) through its templates; until
    // every one of them is in the build there is nothing to play.
    bool loadTheme1() {
        if (std::string missing = missingComponentType(); !missing.empty()) {
            skipReason = "the build has no " + missing + " yet";
            return false;
        }
        std::string reply = q("load Theme_1");
        if (reply == "ok") return true;
        if (reply.find("unknown component") != std::string::npos) {
            skipReason = reply;
            return false;
        }
        ADD_FAILURE() << reply;
        return false;
    }
    // Kills every zombie of a list through its own damage path, one head shot each.
    static int killAll(std::vector<gs::Ref<ZombieBehavior>> zombies) {
        int n = 0;
        for (auto& z : zombies)
            if (z) {
                z->ApplyDamage(1000.0f, 0);
                ++n;
            }
        return n;
    }
    std::string skipReason;
};

TEST_F(Theme1Test, CareerLevelOnePlaysToTheLevelCompletePage) {
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Career;
    StaticVariables::_iCurrentLevel(1);
    StaticVariables::m_iUnlockedLevels(1);
    if (!loadTheme1()) GTEST_SKIP() << skipReason;
    LevelInfo* level = LevelInfo::Active();
    ASSERT_NE(level, nullptr);
    ASSERT_GE(level->m_LevelTargets.size(), 2u);
    int kills = 0;
    for (std::size_t wave = 0; wave < level->m_LevelTargets.size(); ++wave) {
        // wait for the wave (the player walks to its spot first)
        for (int i = 0; i < 20 && level->mi_CurrentWave == int(wave) && level->CurrentWave()->mlist_Zombies.empty(); ++i)
            q("wait 0.5");
        ASSERT_EQ(level->mi_CurrentWave, int(wave));
        ASSERT_FALSE(level->CurrentWave()->mlist_Zombies.empty()) << "wave " << wave;
        q("call LevelInfo Set_AlertEnimies");
        kills += killAll(level->CurrentWave()->mlist_Zombies);
        q("frames 1");
    }
    EXPECT_EQ(q("get GameManager m_GameState"), "ok LC");
    EXPECT_EQ(level->mi_DoneCount, kills);
    q("wait 2.1");
    EXPECT_EQ(q("active LevelComplete"), "ok true");
    EXPECT_EQ(StaticVariables::_iTotalCoins(), 215 + kills * 100);
    EXPECT_EQ(StaticVariables::_iTotalGold(), kills * 25);
    EXPECT_EQ(StaticVariables::m_iUnlockedLevels(), 2);
}

TEST_F(Theme1Test, TheLevelCompletePageLeadsToTheLevelCompleteAd) {
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Career;
    StaticVariables::_iCurrentLevel(1);
    gs::UiSystem::install(); // for the console's click
    if (!loadTheme1()) GTEST_SKIP() << skipReason;
    // The cross-promotion controller as the start-up scene keeps it, switched on.
    gs::Reachability::setOverride(true);
    gs::GameObject* kept = gs::GameObject::Create("ZAROConfigs");
    gs::GameObject* ad = gs::GameObject::Create("LevelCompleteAd");
    ad->transform()->SetParent(kept->transform());
    ad->SetActive(false);
    ZAROMoreGames* mg = kept->AddComponent<ZAROMoreGames>();
    mg->lcAdObj = ad;
    mg->showLcAd = 1;
    q("call InGameUIHandler Call_LC");
    q("wait 1");
    EXPECT_EQ(q("click HUD/LevelComplete/Btn_LCAd"), "ok");
    EXPECT_TRUE(ad->activeSelf());
    mg->showLcAd = 0;
    ad->SetActive(false);
    EXPECT_EQ(q("click HUD/LevelComplete/Btn_LCAd"), "ok");
    EXPECT_FALSE(ad->activeSelf()) << "switched off, the ad never shows";
    gs::Reachability::setOverride(std::nullopt);
}

TEST_F(Theme1Test, SurvivalRunsBatchAfterBatchUntilThePlayerDies) {
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Survival;
    if (!loadTheme1()) GTEST_SKIP() << skipReason;
    SurvivalMode* s = SurvivalMode::_instance.get();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(q("active Level_1"), "ok false");
    int kills = 0;
    for (int batch = 0; batch < 2; ++batch) {
        q("frames 2"); // a new batch takes its first frame before anybody shoots it
        ASSERT_EQ(int(s->mlist_Zombies.size()), s->_iZombieCount);
        for (auto& z : std::vector<gs::Ref<ZombieBehavior>>(s->mlist_Zombies))
            if (z) {
                z->ApplyDamage(1000.0f, 10);
                ++kills;
            }
        q("frames 1");
    }
    EXPECT_EQ(s->_iKilledCount, kills);
    q("call playercontroller ApplyDamage 1000");
    EXPECT_EQ(q("get GameManager m_GameState"), "ok LC");
    q("wait 2.1");
    EXPECT_EQ(q("active SurvivalResults"), "ok true");
    EXPECT_EQ(StaticVariables::_iTotalCoins(), kills * 50);
}

// The gun goes on firing in a dead player's hand and grenades go on rolling: the HUD's counter
// once ran on to 3 over a results page that had shown and paid 1. The run ends with the death,
// for the counter and the results alike.
TEST_F(Theme1Test, SurvivalKillsAfterThePlayersDeathCountOnNeitherCounter) {
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Survival;
    if (!loadTheme1()) GTEST_SKIP() << skipReason;
    SurvivalMode* s = SurvivalMode::_instance.get();
    InGameUIHandler* hud = InGameUIHandler::_instance.get();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(hud, nullptr);
    q("frames 2");
    std::vector<gs::Ref<ZombieBehavior>> batch = s->mlist_Zombies;
    ASSERT_EQ(batch.size(), 3u);
    auto counter = [&] {
        const std::string t = HudWidgets::GetText(hud->Text_KilledCount);
        return t.substr(t.rfind(' ') + 1);
    };
    EXPECT_EQ(counter(), "0");

    batch[0]->ApplyDamage(1000.0f, 10);
    EXPECT_EQ(counter(), "1");
    q("call playercontroller ApplyDamage 1000");
    ASSERT_EQ(q("get GameManager m_GameState"), "ok LC");
    q("wait 1");
    batch[1]->ApplyDamage(1000.0f, 10); // between the death and the results page
    q("wait 1.1");
    ASSERT_EQ(q("active SurvivalResults"), "ok true");
    batch[2]->ApplyDamage(1000.0f, 10); // with the results page up
    q("frames 1");

    EXPECT_EQ(batch[2]->mf_Currenthealth, 0.0f) << "the zombies still die";
    EXPECT_EQ(counter(), "1");
    EXPECT_EQ(HudWidgets::GetText(hud->Text_SurvivalKilledCount), "1");
    EXPECT_EQ(LevelInfo::Active()->mi_DoneCount, 1);
    EXPECT_EQ(StaticVariables::_iTotalCoins(), 50);
}

// A fire button still held when the player dies (the HUD leaves under the finger) must not
// keep the gun shooting: the dead player's rounds stay where they were.
TEST_F(Theme1Test, HeldFireStopsWithThePlayersDeath) {
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Survival;
    if (!loadTheme1()) GTEST_SKIP() << skipReason;
    q("wait 2");
    const std::string full = q("get weaponselector currentammo");
    q("call InGameUIHandler Btn_Shoot true"); // the finger on FIRE, never lifted
    q("wait 0.5");
    const std::string firing = q("get weaponselector currentammo");
    EXPECT_NE(firing, full) << "the held key fires while playing";
    q("call playercontroller ApplyDamage 1000");
    ASSERT_EQ(q("get GameManager m_GameState"), "ok LC");
    q("frames 1");
    const std::string atDeath = q("get weaponselector currentammo");
    q("wait 1");
    EXPECT_EQ(q("get weaponselector currentammo"), atDeath);
}

// The HUD shows no ammunition until the gun has told its rounds, and none while the torch is out.
TEST_F(Theme1Test, AmmunitionRowFollowsTheGun) {
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Career;
    StaticVariables::_iCurrentLevel(1);
    if (!loadTheme1()) GTEST_SKIP() << skipReason;
    q("frames 1");
    EXPECT_EQ(q("active Ammo"), "ok false") << "a default count before the gun is out";
    q("wait 2");
    EXPECT_EQ(q("active Ammo"), "ok true");
    q("call InGameUIHandler OnBtnClick Btn_Flash");
    q("wait 1");
    EXPECT_EQ(q("active Ammo"), "ok false") << "the torch has no rounds";
    q("call InGameUIHandler OnBtnClick Btn_Flash");
    q("wait 2");
    EXPECT_EQ(q("active Ammo"), "ok true");
}

} // namespace
