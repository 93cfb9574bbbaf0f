// The real play scene "Theme_1" from the game's content, played headless through the console:
// Career level 1 to its results page, and a Survival run until the player dies.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "game/play/GameManager.h"
#include "game/play/HudWidgets.h"
#include "game/play/InGameUIHandler.h"
#include "game/play/LevelInfo.h"
#include "game/play/MissionPopup.h"
#include "game/play/SurvivalMode.h"
#include "game/player/flamethrower.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/kitShooter.h"
#include "game/zombies/ZombieBehavior.h"
#include "platform/app/Console.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"
#include "platform/services/Localisation.h"
#include "platform/services/Reachability.h"
#include "platform/store/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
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

// The hand on the real play scene: grenades, the torch and their timing. Whatever the presses,
// the hand ends holding one thing, the gun is never left retracted, a press that throws nothing
// spends nothing and the stored count and the selector's count agree and never go below none.
TEST_F(Theme1Test, TheHandHoldsOneThingAndSpendsOnlyWhatItThrows) {
    struct Case {
        const char* name;
        int grenades;
        std::vector<std::string> steps; // console commands; "G" presses the grenade, "T" the torch
        bool torch;                     // what ends in hand
        int stored;                     // grenades left
    };
    const std::vector<Case> cases{
        {"three presses with the torch out", 3, {"wait 1.2", "T", "wait 0.6", "G", "wait 1.1", "G", "wait 1.1", "G"}, true, 0},
        {"the last grenade with the torch out, then the torch away",
         1,
         {"wait 1.2", "T", "wait 0.6", "G", "T", "wait 0.2", "G", "wait 1.1", "G"},
         false,
         0},
        {"a press while the gun comes back", 3, {"wait 1.2", "T", "wait 1.2", "T", "wait 0.2", "G"}, false, 3},
        {"torch on and off during a throw", 3, {"wait 1.2", "G", "wait 0.3", "T", "wait 0.3", "T"}, false, 2},
        {"torch in the first half second", 3, {"wait 0.2", "T"}, true, 3},
        {"torch on, off, on quickly", 3, {"wait 1.2", "T", "wait 0.1", "T", "wait 0.1", "T"}, true, 3},
        {"two presses half a second apart", 3, {"wait 1.2", "G", "wait 0.5", "G"}, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gs::World::get().reset();
        StaticVariables::m_GameMode = StaticVariables::e_GameMode::Career;
        StaticVariables::_iCurrentLevel(1);
        StaticVariables::_iGranedeCount(c.grenades);
        if (!loadTheme1()) GTEST_SKIP() << skipReason;
        weaponselector* ws = weaponselector::_instance.get();
        ASSERT_NE(ws, nullptr);
        ASSERT_NE(ws->TorchWeapon, nullptr);
        for (const std::string& step : c.steps) {
            if (step == "G")
                q("call InGameUIHandler OnBtnClick Btn_Granede");
            else if (step == "T")
                q("call InGameUIHandler OnBtnClick Btn_Flash");
            else
                q(step);
            EXPECT_EQ(StaticVariables::_iGranedeCount(), ws->grenade) << "after " << step;
            EXPECT_GE(ws->grenade, 0);
        }
        q("wait 2");
        gs::GameObject* gun = ws->Weapons[std::size_t(ws->currentWeapon)].get();
        EXPECT_EQ(ws->TorchWeapon->activeSelf(), c.torch);
        EXPECT_EQ(gun->activeSelf(), !c.torch) << "one thing in the hand";
        EXPECT_EQ(StaticVariables::_iGranedeCount(), c.stored);
        EXPECT_EQ(ws->grenade, c.stored);
        EXPECT_EQ(HudWidgets::GetText(InGameUIHandler::_instance->Text_GranedeCount), std::to_string(c.stored));
        kitShooter* kit = gun->GetComponent<kitShooter>();
        ASSERT_NE(kit, nullptr);
        EXPECT_FALSE(kit->retract) << "the gun is never left put away";
        const int before = kit->currentammo;
        q("call InGameUIHandler Btn_Shoot true");
        q("wait 0.5");
        q("call InGameUIHandler Btn_Shoot false");
        if (c.torch)
            EXPECT_EQ(kit->currentammo, before) << "the fire button does not fire a gun that is away";
        else
            EXPECT_LT(kit->currentammo, before) << "the gun fires";
    }
}

// The HUD's marks as the play scene lays them out: the auto-shoot tick beside the button's icon,
// and the slow-motion indicator that pulses for the last seconds of its period.
TEST_F(Theme1Test, AutoShootTickAndSlowMotionEndingShowOnTheRealHud) {
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Career;
    StaticVariables::_iCurrentLevel(1);
    StaticVariables::AutoShoot(0);
    StaticVariables::_iSlowMotionCount(1);
    if (!loadTheme1()) GTEST_SKIP() << skipReason;
    q("frames 1");
    EXPECT_EQ(q("active HUD/Controls/AutoShoot/TickMark"), "ok false");
    q("call InGameUIHandler AutoShootBtn");
    EXPECT_EQ(q("active HUD/Controls/AutoShoot/TickMark"), "ok true");
    EXPECT_EQ(q("active HUD/Controls/AutoShoot/Icon"), "ok true");
    q("call InGameUIHandler AutoShootBtn");
    EXPECT_EQ(q("active HUD/Controls/AutoShoot/TickMark"), "ok false");
    EXPECT_EQ(q("active HUD/Controls/AutoShoot/Icon"), "ok true");

    q("wait 3"); // the first wave is out
    const std::string rest = q("get Transform@HUD/SlowMoIndicator localScale");
    q("call InGameUIHandler OnBtnClick Btn_SlowMotion");
    ASSERT_EQ(q("active HUD/SlowMoIndicator"), "ok true");
    std::set<std::string> early, late;
    for (int i = 0; i < 12; ++i) {
        q("wait 0.25");
        early.insert(q("get Transform@HUD/SlowMoIndicator localScale"));
    }
    EXPECT_EQ(early, std::set<std::string>{rest}) << "still for the first 3 s";
    q("wait 0.6");
    for (int i = 0; i < 8; ++i) {
        q("frames 4");
        late.insert(q("get Transform@HUD/SlowMoIndicator localScale"));
    }
    EXPECT_GT(late.size(), 2u) << "the ending pulses";
    q("wait 2");
    EXPECT_EQ(q("active HUD/SlowMoIndicator"), "ok false");
    EXPECT_EQ(q("get Transform@HUD/SlowMoIndicator localScale"), rest);
}

// The flamethrower sounds while it burns, frame after frame, and falls silent when released.
TEST_F(Theme1Test, TheFlamethrowerRoarsWhileItBurns) {
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Career;
    StaticVariables::_iCurrentLevel(1);
    StaticVariables::_iSelectedWeapon(13);
    if (!loadTheme1()) GTEST_SKIP() << skipReason;
    q("wait 1.5");
    ASSERT_EQ(q("get GameManager m_WeaponType"), "ok Flamer");
    auto* f = weaponselector::_instance->Weapons[12]->GetComponent<flamethrower>();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->fireAudioSource, nullptr);
    auto* source = f->fireAudioSource->GetComponent<gs::AudioSource>();
    ASSERT_NE(source, nullptr);
    q("call InGameUIHandler Btn_Shoot true");
    int sounding = 0;
    for (int i = 0; i < 30; ++i) {
        q("frames 1");
        if (source->isPlaying()) ++sounding;
    }
    EXPECT_EQ(sounding, 30);
    EXPECT_TRUE(source->loop());
    q("call InGameUIHandler Btn_Shoot false");
    q("frames 2");
    EXPECT_FALSE(source->isPlaying());
}

// The pause screen's entrance on a 20:9 phone (2400 x 1080), frame by frame, at time scale 0:
// the title comes down from above the screen and the buttons grow in, each time the screen
// opens; nothing starts half on screen at the edge.
TEST_F(Theme1Test, ThePauseScreenEntersFromOffScreenOnAWidePhone) {
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Career;
    StaticVariables::_iCurrentLevel(1);
    gs::Screen::setSize(2400, 1080);
    struct Restore {
        ~Restore() { gs::Screen::setSize(1280, 720); }
    } restore;
    if (!loadTheme1()) GTEST_SKIP() << skipReason;
    q("wait 1.2");
    auto rectOf = [](const char* path) {
        gs::GameObject* g = gs::GameObject::Find(path);
        return g ? g->GetComponent<gs::RectTransform>()->screenRect() : glm::vec4(-1.0f);
    };
    auto scaleOf = [](const char* path) { return gs::GameObject::Find(path)->transform()->localScale().x; };
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        q("call InGameUIHandler OnBtnClick Btn_Pause");
        ASSERT_EQ(gs::Time::timeScale(), 0.0f);
        q("frames 1");
        gs::UiSystem::layout();
        EXPECT_GE(rectOf("HUD/PausePage/Title").y, 1080.0f) << "the title starts above the screen";
        EXPECT_EQ(scaleOf("HUD/PausePage/Btn_Resume"), 0.0f);
        std::vector<float> titleY;
        for (int f = 0; f < 60; ++f) {
            q("frames 1");
            gs::UiSystem::layout();
            titleY.push_back(rectOf("HUD/PausePage/Title").y);
        }
        EXPECT_TRUE(std::is_sorted(titleY.rbegin(), titleY.rend())) << "it only comes down";
        const glm::vec4 title = rectOf("HUD/PausePage/Title");
        EXPECT_LT(title.y + title.w, 1080.0f) << "and rests on screen";
        for (const char* b : {"HUD/PausePage/Btn_Resume", "HUD/PausePage/Btn_PauseRetry", "HUD/PausePage/Btn_Home"})
            EXPECT_FLOAT_EQ(scaleOf(b), 1.0f) << b;
        q("call InGameUIHandler OnBtnClick Btn_Resume");
        q("frames 2");
    }
}

} // namespace

namespace {

// Every Career and Bounty level starts with its mission card: it drops in from above the screen
// and its objective slides in from beyond the right edge, at any shape of phone; it never covers
// the crosshair, lets touches through to the aim and goes after a few seconds. Survival has no
// target and no card.
TEST_F(Theme1Test, TheMissionCardEntersAtTheLevelStartAndGoes) {
    struct Case {
        const char* name;
        StaticVariables::e_GameMode mode;
        int level;
        int width, height;
    };
    using Mode = StaticVariables::e_GameMode;
    const std::vector<Case> cases{
        {"Career level 1 at 4:3", Mode::Career, 1, 1024, 768},
        {"Career level 4 at 20:9", Mode::Career, 4, 2400, 1080},
        {"Bounty at 21:9", Mode::Bounty, 0, 2520, 1080},
        {"Survival", Mode::Survival, 0, 1280, 720},
    };
    struct Restore {
        ~Restore() { gs::Screen::setSize(1280, 720); }
    } restore;
    gs::Prefs::SetInt("LessonDone", 1);
    gs::UiSystem::install(); // the HUD laid out every frame, as in the game
    auto part = [](const std::string& name) { return gs::GameObject::Find("HUD/CareerUI/MissionPopup/" + name); };
    auto rectOf = [&](const std::string& name) {
        gs::GameObject* g = part(name);
        return g ? g->GetComponent<gs::RectTransform>()->screenRect() : glm::vec4(-1.0f);
    };
    auto inside = [](glm::vec4 r, float w, float h) { return r.x >= 0 && r.y >= 0 && r.x + r.z <= w && r.y + r.w <= h; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gs::World::get().reset();
        gs::Screen::setSize(c.width, c.height);
        const float w = float(c.width), h = float(c.height);
        StaticVariables::m_GameMode = c.mode;
        StaticVariables::_iCurrentLevel(c.level);
        if (!loadTheme1()) GTEST_SKIP() << skipReason;
        gs::GameObject* hud = gs::GameObject::Find("HUD");
        ASSERT_NE(hud, nullptr);
        gs::Transform* found = hud->transform()->Find("CareerUI/MissionPopup");
        ASSERT_NE(found, nullptr);
        gs::GameObject* popup = found->gameObject();
        q("frames 1");
        gs::UiSystem::layout();
        if (c.mode == Mode::Survival) {
            for (int i = 0; i < 10; ++i, q("wait 0.5")) EXPECT_FALSE(popup->activeInHierarchy()) << i;
            EXPECT_FALSE(MissionPopup::Pending()) << "nothing for the first lesson to wait for";
            continue;
        }
        ASSERT_TRUE(popup->activeInHierarchy()) << "on the level's first frame";
        EXPECT_GE(rectOf("Card").y, h) << "the card starts above the screen";
        EXPECT_GE(rectOf("Text_Mission").x, w) << "the objective starts beyond the right edge";
        EXPECT_EQ(part("Title")->transform()->localScale().x, 0.0f);
        for (int f = 0; f < 72; ++f) {
            q("frames 1");
            gs::UiSystem::layout();
            const glm::vec4 card = rectOf("Card");
            EXPECT_FALSE(card.x <= w / 2 && w / 2 <= card.x + card.z && card.y <= h / 2 && h / 2 <= card.y + card.w)
                << "over the crosshair at frame " << f;
        }
        for (const char* name : {"Card", "Title", "Text_Mission"})
            EXPECT_TRUE(inside(rectOf(name), w, h)) << name << " rests on screen";
        EXPECT_FLOAT_EQ(part("Title")->transform()->localScale().x, 1.0f);
        LevelInfo* level = LevelInfo::Active();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(HudWidgets::GetText(part("Text_Mission")),
                  gs::Localisation::instance().text(300, std::to_string(level->mi_Totaltargets)));
        // a touch on the card reaches the aim beneath it
        const glm::vec4 card = rectOf("Card");
        std::vector<gs::RaycastResult> hits;
        gs::UiSystem::raycast(nullptr, {card.x + card.z / 2, card.y + card.w / 2}, hits);
        for (const gs::RaycastResult& hit : hits)
            EXPECT_FALSE(hit.gameObject->transform()->IsChildOf(popup->transform())) << hit.gameObject->name();
        q("wait 3.5");
        EXPECT_FALSE(popup->activeSelf()) << "gone a few seconds after the start";
        EXPECT_FALSE(MissionPopup::Pending());
    }
}

// The first level teaches until it is first won, one step after the other, and never again.
TEST_F(Theme1Test, LevelOneTeachesUntilFirstWonAndNeverAgain) {
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Career;
    StaticVariables::_iCurrentLevel(1);
    StaticVariables::m_iUnlockedLevels(1);
    if (!loadTheme1()) GTEST_SKIP() << skipReason;
    q("wait 1");
    // the objective is the level's mission card, and the only card telling it
    const std::string objective = gs::Localisation::instance().text(300, "6");
    int cards = 0;
    for (gs::GameObject* g : gs::World::get().objects())
        if (auto* t = g->GetComponent<gs::Text>(); t && g->activeInHierarchy() && t->text() == objective) ++cards;
    EXPECT_EQ(cards, 1);
    EXPECT_EQ(q("active HUD/CareerUI/MissionPopup"), "ok true");
    EXPECT_EQ(q("active Lesson_AimHint"), "ok false");
    q("wait 3.5");
    EXPECT_EQ(q("active HUD/CareerUI/MissionPopup"), "ok false");
    EXPECT_EQ(q("active Lesson_AimHint"), "ok true");
    // a drag across the screen (the touch camera's sum of it) is the aim the hint asks for
    const float x = std::stof(q("get CameraControllesAssaults rotationX").substr(3));
    q("set CameraControllesAssaults rotationX " + std::to_string(x + 10.0f));
    q("frames 2");
    EXPECT_EQ(q("active Lesson_AimHint"), "ok true"); // a nudge is no aim yet
    q("set CameraControllesAssaults rotationX " + std::to_string(x + 40.0f));
    q("frames 2");
    EXPECT_EQ(q("active Lesson_AimHint"), "ok false");
    EXPECT_EQ(q("active Lesson_FireHint"), "ok true");
    // the first kill: the fire hint goes, the auto-shoot offer comes, and "yes" switches it on
    LevelInfo* level = LevelInfo::Active();
    ASSERT_NE(level, nullptr);
    q("call LevelInfo Set_AlertEnimies");
    level->CurrentWave()->mlist_Zombies.front()->ApplyDamage(1000.0f, 5);
    q("frames 2");
    EXPECT_EQ(q("active Lesson_FireHint"), "ok false");
    EXPECT_EQ(q("active Lesson_AutoFire"), "ok true");
    EXPECT_EQ(q("call LevelLesson Btn_AutoFireYes"), "ok");
    EXPECT_EQ(StaticVariables::AutoShoot(), 1);
    EXPECT_EQ(q("active Lesson_AutoFire"), "ok false");
    EXPECT_FALSE(gs::Prefs::HasKey("LessonDone"));
    // won: remembered, and the next play of level 1 teaches nothing
    for (std::size_t wave = 0; wave < level->m_LevelTargets.size(); ++wave) {
        for (int i = 0; i < 20 && level->mi_CurrentWave == int(wave) && level->CurrentWave()->mlist_Zombies.empty(); ++i)
            q("wait 0.5");
        if (level->CurrentWave()) killAll(level->CurrentWave()->mlist_Zombies);
        q("frames 1");
    }
    ASSERT_EQ(q("get GameManager m_GameState"), "ok LC");
    q("frames 2");
    EXPECT_EQ(gs::Prefs::GetInt("LessonDone"), 1);
    ASSERT_EQ(q("load Theme_1"), "ok");
    q("wait 1");
    EXPECT_EQ(q("get LevelLesson mb_Teaching"), "ok false");
    EXPECT_NE(q("active Lesson_AimHint"), "ok true");
}

// An attacker behind the player is marked at the screen's edge, never under a control; turned
// to face it, the marker goes.
TEST_F(Theme1Test, AttackersOutOfSightAreMarkedClearOfTheControls) {
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Career;
    StaticVariables::_iCurrentLevel(1);
    gs::Prefs::SetInt("LessonDone", 1);
    if (!loadTheme1()) GTEST_SKIP() << skipReason;
    q("wait 1");
    EXPECT_EQ(q("active ThreatMarker_1"), "ok false"); // idle zombies ahead: no threat yet
    q("call LevelInfo Set_AlertEnimies");
    q("wait 0.6");
    const std::string front = q("get CameraControllesAssaults rotationX").substr(3);
    q("set CameraControllesAssaults rotationX " + std::to_string(std::stof(front) + 540.0f)); // 180 degrees
    q("wait 3");
    ASSERT_EQ(q("active ThreatMarker_1"), "ok true");
    // the marker's middle and its edges are off every button and the stick
    gs::GameObject* marker = gs::GameObject::Find("ThreatMarker_1");
    ASSERT_NE(marker, nullptr);
    gs::GameObject* controls = gs::GameObject::Find("Controls");
    ASSERT_NE(controls, nullptr);
    auto* mrt = marker->GetComponent<gs::RectTransform>();
    glm::vec4 m = mrt->screenRect();
    glm::vec2 mc{m.x + m.z / 2, m.y + m.w / 2};
    for (int i = 0; i < controls->transform()->childCount(); ++i) {
        gs::GameObject* c = controls->transform()->GetChild(i)->gameObject();
        if (auto* rt = c->GetComponent<gs::RectTransform>(); rt && c->activeInHierarchy()) {
            EXPECT_FALSE(rt->ContainsScreenPoint(mc)) << c->name();
        }
    }
    q("set CameraControllesAssaults rotationX " + front);
    q("wait 4");
    EXPECT_EQ(q("active ThreatMarker_1"), "ok false");
}

} // namespace

namespace {

// The player's first death in a level offers the revive page instead of the fail page; revived
// with 75 health the level plays on, and the second death fails it.
TEST_F(Theme1Test, FirstDeathOffersTheReviveAndTheSecondFails) {
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Career;
    StaticVariables::_iCurrentLevel(1);
    gs::Prefs::SetInt("LessonDone", 1);
    if (!loadTheme1()) GTEST_SKIP() << skipReason;
    q("wait 1");
    playercontroller* pc = playercontroller::_instance.get();
    ASSERT_NE(pc, nullptr);
    pc->ApplyDamage(200.0f);
    q("frames 2");
    EXPECT_EQ(q("get GameManager m_GameState"), "ok Revive");
    EXPECT_EQ(q("active HUD/Revive"), "ok true");
    q("wait 2.5");
    EXPECT_EQ(q("active HUD/LevelFail"), "ok false"); // the fail page was taken back
    EXPECT_EQ(q("call GameManager Call_ResumeGamePlay"), "ok");
    EXPECT_EQ(q("get GameManager m_GameState"), "ok GamePlay");
    EXPECT_FLOAT_EQ(pc->mf_PlayerCurrentHealth, 75.0f);
    EXPECT_FALSE(pc->islevelFail);
    pc->ApplyDamage(200.0f);
    q("frames 2");
    EXPECT_EQ(q("get GameManager m_GameState"), "ok LF");
    q("wait 2.5");
    EXPECT_EQ(q("active HUD/LevelFail"), "ok true");
}

TEST_F(Theme1Test, GivingUpTheReviveFailsTheLevel) {
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Bounty;
    gs::Prefs::SetInt("LessonDone", 1);
    if (!loadTheme1()) GTEST_SKIP() << skipReason;
    q("wait 1");
    ASSERT_NE(playercontroller::_instance.get(), nullptr);
    playercontroller::_instance->ApplyDamage(200.0f);
    q("frames 2");
    ASSERT_EQ(q("get GameManager m_GameState"), "ok Revive");
    EXPECT_EQ(q("call ReviveOffer Btn_GiveUp"), "ok");
    EXPECT_EQ(q("get GameManager m_GameState"), "ok LF");
    EXPECT_EQ(q("active HUD/Revive"), "ok false");
    q("frames 2"); // the fail page's entrance sets itself up over its first frame
    EXPECT_EQ(q("active HUD/BountyLF"), "ok true");
}

} // namespace

namespace {

// The level-complete page's wallet starts from the coins before the reward and fills as the
// flying coins land, up to what was paid; the doubled reward flies in on top.
TEST_F(Theme1Test, LevelCompleteCoinsFlyIntoTheWallet) {
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Career;
    StaticVariables::_iCurrentLevel(1);
    StaticVariables::_iTotalCoins(500);
    gs::Prefs::SetInt("LessonDone", 1);
    if (!loadTheme1()) GTEST_SKIP() << skipReason;
    LevelInfo* level = LevelInfo::Active();
    ASSERT_NE(level, nullptr);
    for (std::size_t wave = 0; wave < level->m_LevelTargets.size(); ++wave) {
        for (int i = 0; i < 20 && level->mi_CurrentWave == int(wave) && level->CurrentWave()->mlist_Zombies.empty(); ++i)
            q("wait 0.5");
        if (level->CurrentWave()) killAll(level->CurrentWave()->mlist_Zombies);
        q("frames 1");
    }
    q("wait 2.05");
    ASSERT_EQ(q("active LevelComplete"), "ok true");
    const int paid = StaticVariables::_iTotalCoins();
    ASSERT_GT(paid, 500);
    EXPECT_EQ(q("get LevelCompleteCelebration mi_WalletShown"), "ok 500");
    q("wait 2.2"); // half the coins have landed (the first a second after the page, then one a frame or two)
    const int midway = std::stoi(q("get LevelCompleteCelebration mi_WalletShown").substr(3));
    EXPECT_GT(midway, 500);
    EXPECT_LT(midway, paid);
    q("wait 1.5");
    EXPECT_EQ(q("get LevelCompleteCelebration mi_WalletShown"), "ok " + std::to_string(paid));
    EXPECT_EQ(q("call InGameUIHandler Call_DbleRewardSuccess"), "ok");
    q("wait 3.5");
    EXPECT_GT(StaticVariables::_iTotalCoins(), paid);
    EXPECT_EQ(q("get LevelCompleteCelebration mi_WalletShown"), "ok " + std::to_string(StaticVariables::_iTotalCoins()));
}

} // namespace

namespace {

// A blow from a zombie out of sight flashes the hit-direction arrow; one from a zombie in plain
// sight does not.
TEST_F(Theme1Test, ABlowFromOutOfSightShowsItsDirection) {
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Career;
    StaticVariables::_iCurrentLevel(1);
    gs::Prefs::SetInt("LessonDone", 1);
    if (!loadTheme1()) GTEST_SKIP() << skipReason;
    q("wait 1");
    LevelInfo* level = LevelInfo::Active();
    ASSERT_NE(level, nullptr);
    ZombieBehavior* z = level->CurrentWave()->mlist_Zombies.front().get();
    ASSERT_NE(z, nullptr);
    playercontroller* pc = playercontroller::_instance.get();
    ASSERT_NE(pc, nullptr);
    ASSERT_EQ(q("aim " + z->gameObject()->name()).substr(0, 2), "ok");
    q("frames 2");
    z->SetAnimState(ZombieBehavior::e_AnimState::Attack); // striking, as far as the HUD can tell
    pc->ApplyDamage(5.0f);
    q("frames 2");
    EXPECT_EQ(q("active HitDirection"), "ok false"); // it stands in front of the player
    const std::string front = q("get CameraControllesAssaults rotationX").substr(3);
    q("set CameraControllesAssaults rotationX " + std::to_string(std::stof(front) + 540.0f));
    q("wait 1");
    pc->ApplyDamage(5.0f);
    q("frames 2");
    EXPECT_EQ(q("active HitDirection"), "ok true");
    z->SetAnimState(ZombieBehavior::e_AnimState::Idle); // no more blows
    q("wait 1.5");
    EXPECT_EQ(q("active HitDirection"), "ok false"); // faded
}

} // namespace
