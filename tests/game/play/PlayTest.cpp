// Scenario tests of the play scene through the automation console, on a fixture scene with two
// Career levels (waves of 3 and 2 zombies, then 1), a survival spawner with 8 points and a HUD
// whose widgets are stand-ins carrying the reflected text / fill / colour fields.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <tuple>

#include "game/play/GameManager.h"
#include "game/play/InGameUIHandler.h"
#include "game/play/LevelInfo.h"
#include "game/play/LevelLauncher.h"
#include "game/play/SurvivalMode.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "game/state/StaticVariables.h"
#include "game/zombies/ZombieBehavior.h"
#include "platform/app/Console.h"
#include "platform/core/Commands.h"
#include "platform/core/Log.h"
#include "platform/core/Module.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/Localisation.h"
#include "platform/store/Prefs.h"
#include "remote/ZAROConfigs.h"

// A HUD widget stand-in: the fields the HUD writes.
class FixtureWidget : public gs::Behaviour {
    GS_COMPONENT(FixtureWidget, gs::Behaviour)
public:
    // Read back through the text() helper of PlayTest, which returns it behind the console's "ok "
    // prefix.
    std::string text;
    // A fraction, not a percentage: the health kit test expects health / 100 here, so 80 health
    // reads as 0.8.
    float fillAmount = 0;
    glm::vec4 color{1, 1, 1, 1};
};
GS_REGISTER_COMPONENT(FixtureWidget)
void FixtureWidget::Reflect(gs::TypeBuilder<FixtureWidget>& t) {
    // These strings are the names the console's get command looks up, so renaming one breaks the
    // queries of that field even though the C++ still compiles.
    t.field("text", &FixtureWidget::text).field("fillAmount", &FixtureWidget::fillAmount).field("color", &FixtureWidget::color);
}

// The grenade thrower as the kit has it: "throwstuff" throws one grenade.
class FixtureThrower : public gs::Behaviour {
    GS_COMPONENT(FixtureThrower, gs::Behaviour)
public:
    int thrown = 0;
    void throwstuff() {
        ++thrown;
        // Takes the grenade out of the selector's own count, which is separate from the stored
        // StaticVariables count the HUD shows. The null check lets the thrower run in a scene
        // without a weapon selector.
        if (weaponselector::_instance) --weaponselector::_instance->grenade;
    }
};
GS_REGISTER_COMPONENT(FixtureThrower)
void FixtureThrower::Reflect(gs::TypeBuilder<FixtureThrower>& t) {
    t.field("thrown", &FixtureThrower::thrown).method("throwstuff", &FixtureThrower::throwstuff);
}

namespace {

// What a zombie reports when it dies (its own death animation and ragdoll aside): out of its
// wave or batch, the wave check, the head-shot pop-up, the kill count and the target text.
gs::CommandReply killCommand(const std::vector<std::string>& a) {
    // a[0] is the scene path of the zombie and a[1] the optional word "head"; another second word
    // is ignored and the kill counts as a plain one.
    if (a.empty()) return gs::CommandReply::Err("kill PATH [head]");
    gs::GameObject* obj = gs::GameObject::Find(a[0]);
    // Stays null both when the path finds nothing and when the object found is no zombie, so the
    // two cases share one error reply.
    ZombieBehavior* z = obj ? obj->GetComponent<ZombieBehavior>() : nullptr;
    if (!z) return gs::CommandReply::Err("no zombie " + a[0]);
    z->mf_Currenthealth = 0;
    // Survival keeps its zombies in the spawner's own list, while Career and Bounty keep them in
    // the wave of the active level. In both branches the zombie is removed first and the check
    // runs second, so that the check no longer sees the one that just died.
    if (StaticVariables::m_GameMode == StaticVariables::e_GameMode::Survival) {
        SurvivalMode::_instance->RemoveZombie(z);
        SurvivalMode::_instance->Check_ZombieCount();
    } else {
        LevelInfo::Active()->RemoveFromCurrentWave(z);
        LevelInfo::Active()->Check_LC();
    }
    if (a.size() > 1 && a[1] == "head") InGameUIHandler::_instance->Show_ShotName(0);
    // Comes after the wave check on purpose. On the last kill of a level the wave check has
    // already moved the game to LC, and the count reaching its target must then not schedule the
    // results again. The Career test pins this with its "LC Count Based" query. Runs in Survival
    // too, so an active LevelInfo is needed in each mode.
    LevelInfo::Active()->CountKill();
    // Last, because the steps above still use the zombie and its object.
    gs::Destroy(obj);
    return gs::CommandReply::Ok();
}

// One page announcement as read from the log: the page type and the two numbers that follow it.
// For a completed level the second number is the coins paid, as in {levelcomplete, 1, 215}.
struct PageCall {
    ZAROConfigs::Pagetype page;
    int level, score;
    // Member-wise equality lets the tests compare single calls and whole vectors of calls with
    // EXPECT_EQ.
    bool operator==(const PageCall&) const = default;
};

// Gives each test an empty world, an empty preference store and a recorder of announced pages,
// then drives the game through console commands. Game mode and current level are taken up while
// the scene loads, so a test that needs other values sets them before load(); values set
// afterwards, as in the reward tests, leave the loaded level as it is.
class PlayTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes that run side by side from sharing one
    // preference store.
    std::filesystem::path dir;
    // In order of announcement and filled from the moment the scene loads, so tests look at back()
    // or clear it first when they care about one step only.
    std::vector<PageCall> pages;
    // Handle of the log sink, kept so that TearDown can remove it.
    int sink = 0;

    void SetUp() override {
        gs::World::get().reset();
        gs::Log::setEcho(false);
        gs::Log::clearHistory();
        gs::Paths::setContentDir(GS_TEST_DATA_DIR "/play");
        dir = std::filesystem::temp_directory_path() / ("gs-play-" + std::to_string(::getpid()));
        // Removed before it is created: a directory left by an aborted run with the same process
        // id would otherwise bring its saved values into this test.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        gs::Prefs::open(dir);
        gs::Console::installCoreCommands(1.0f / 60.0f);
        gs::Commands::add("kill", killCommand);
        // A fixed seed makes random draws repeat from run to run. The Bounty test reseeds for
        // itself because it needs different draws.
        gs::Random::InitState(7);
        // The remote configuration hears every page; its log line says which.
        ZAROConfigs* remote = gs::GameObject::Create("ZAROConfigs")->AddComponent<ZAROConfigs>();
        remote->enabled(false); // no start-up, no download: only the page actions
        sink = gs::Log::addSink([this](gs::LogLevel, std::string_view, std::string_view text) {
            // rfind with start position 0 is a prefix test: it can match only at the very
            // beginning, so other log lines, even ones that mention the word further on, are
            // skipped.
            if (text.rfind("RunActions ", 0) != 0) return;
            // 11 is the length of "RunActions " with its space. From "RunActions levelcomplete 1
            // 215" the stream gets "levelcomplete 1 215", which splits into the page name, the
            // level and the score.
            std::istringstream in{std::string(text.substr(11))};
            std::string name;
            PageCall c{};
            in >> name >> c.level >> c.score;
            gs::Value v;
            std::string err;
            // A name the codec doesn't know leaves the page at its zero value, and the call is
            // still recorded, so the number of entries matches the number of matching log lines.
            if (gs::Codec<ZAROConfigs::Pagetype>::parse(name, v, err)) gs::Codec<ZAROConfigs::Pagetype>::set(c.page, v, err);
            pages.push_back(c);
        });
        // These are static and outlive the world, so a test that ended in another mode or with
        // game time stopped would otherwise pass that state on to the next one.
        StaticVariables::m_GameMode = StaticVariables::e_GameMode::Career;
        StaticVariables::_iCurrentLevel(1);
        gs::Time::timeScale(1);
    }
    void TearDown() override {
        // The sink captures this fixture and writes to pages, so it has to go before the fixture
        // is destroyed and before the world reset can log anything more.
        gs::Log::removeSink(sink);
        gs::World::get().reset();
        // Closed before the directory under it is deleted.
        gs::Prefs::close();
        std::filesystem::remove_all(dir);
    }
    // Feeds the script to the console, one command per line, and returns the output split into
    // lines without their line ends.
    std::vector<std::string> run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        gs::Console::run(in, out);
        std::vector<std::string> lines;
        std::istringstream o(out.str());
        for (std::string l; std::getline(o, l);) lines.push_back(l);
        return lines;
    }
    // One command's reply.
    std::string q(const std::string& cmd) {
        auto lines = run(cmd + "\n");
        // Only the first output line is kept, and a command that prints nothing gives an empty
        // string. Most expectations therefore compare with "ok" or "ok VALUE" in full, prefix
        // included.
        return lines.empty() ? "" : lines[0];
    }
    std::string text(const std::string& path) { return q("get FixtureWidget@" + path + " text"); }
    // ASSERT_EQ returns from this helper only, not from the calling test. After a failed load the
    // test is marked as failed but its body carries on.
    void load() { ASSERT_EQ(q("load PlayFixture"), "ok"); }
    void killWave(const std::string& wave, int n) {
        // Zombies sit under numbered points counted from 1: killWave("Wave2", 2) kills
        // Level1/Wave2/Zombies/P1/Zombie and then P2. The level is fixed to Level1, so n must not
        // exceed the zombies of that wave there.
        for (int i = 1; i <= n; ++i) ASSERT_EQ(q("kill Level1/" + wave + "/Zombies/P" + std::to_string(i) + "/Zombie"), "ok");
        // One frame lets the scene settle after the kills before the caller looks at it.
        q("frames 1");
    }
};

// Plays level 1 from start to payout: three kills clear the first wave, two more clear the second,
// and the results open once, two seconds later.
TEST_F(PlayTest, CareerLevelPlaysWaveAfterWaveToTheResults) {
    load();
    EXPECT_EQ(q("get GameManager m_GameState"), "ok GamePlay");
    EXPECT_EQ(q("get Transform@Player position"), "ok (0, 0, 0)");
    EXPECT_EQ(q("active Level1"), "ok true");
    EXPECT_EQ(q("active Level2"), "ok false");
    EXPECT_EQ(q("get GameManager scr_LevelInfo"), "ok Level1");
    EXPECT_EQ(text("HUD/CareerUI/Targets"), "ok 0 / 5");
    EXPECT_EQ(q("active Level1/Wave1"), "ok true");
    EXPECT_EQ(q("active Level1/Wave2"), "ok false");
    EXPECT_EQ(pages, (std::vector<PageCall>{{ZAROConfigs::Pagetype::playarea, 1, 1}}));

    killWave("Wave1", 3);
    // The index counts from 0, so 1 means the second wave.
    EXPECT_EQ(q("get LevelInfo@Level1 mi_CurrentWave"), "ok 1");
    EXPECT_EQ(q("active Level1/Wave2"), "ok true"); // at once: the level is not movable
    EXPECT_EQ(q("logged ---- Activate Next Wave"), "ok 1");
    EXPECT_EQ(text("HUD/CareerUI/Targets"), "ok 3 / 5");
    EXPECT_EQ(q("active Level1/Wave1"), "ok true");
    q("wait 2.1");
    EXPECT_EQ(q("active Level1/Wave1"), "ok false"); // the cleared wave goes 2 s later

    // Set just before the last wave so that the step to 2 further down can only come from
    // completing this level.
    StaticVariables::m_iUnlockedLevels(1);
    killWave("Wave2", 2);
    EXPECT_EQ(q("get GameManager m_GameState"), "ok LC");
    EXPECT_EQ(text("HUD/CareerUI/Targets"), "ok 5 / 5");
    // Waits come in pairs around a delay: at 1.9 s the page must still be closed, at 2.1 s it must
    // be open, which pins the delay near 2 s with room for frame steps.
    q("wait 1.9");
    EXPECT_EQ(q("active HUD/LevelComplete"), "ok false");
    q("wait 0.2");
    EXPECT_EQ(q("active HUD/LevelComplete"), "ok true");
    // Level 1 pays 1 * 215, and no head shot was reported.
    EXPECT_EQ(StaticVariables::_iTotalCoins(), 215);
    EXPECT_EQ(StaticVariables::m_iUnlockedLevels(), 2);
    // the kill-count path did not schedule a second results call at the same kill
    EXPECT_EQ(q("logged ---- LC Count Based"), "ok 0");
    // Long enough for a wrongly scheduled second results call to run; it would pay the level again
    // and show 430 coins.
    q("wait 3");
    EXPECT_EQ(StaticVariables::_iTotalCoins(), 215);
    EXPECT_EQ(pages.back(), (PageCall{ZAROConfigs::Pagetype::levelcomplete, 1, 215}));
}

// Between the waves of a movable level: walk, jump to the spot, or stay when the wave has none.
struct MoveCase {
    const char* name;
    // True makes the player jump to the spot at once instead of walking there.
    bool posSwitch;
    // False means the next wave has no player position, in which case the player stays put and the
    // wave starts without a walk.
    bool spot;
};
class PlayMoveTest : public PlayTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PlayMoveTest, NextWaveStartsWhereTheLevelSays) {
    const MoveCase c = GetParam();
    load();
    q("set LevelInfo@Level1 mb_Movable true");
    if (c.posSwitch) q("set LevelInfo@Level1 mb_PosSwitch true");
    // Index 1 is the second wave. It has to be cleared after the load, which builds the level, and
    // before the first wave dies, which starts the move.
    if (!c.spot) LevelInfo::Active()->m_LevelTargets[1].mt_PlayerPos = nullptr;
    killWave("Wave1", 3);
    q("wait 1.9");
    EXPECT_EQ(q("active Level1/Wave2"), "ok false");
    EXPECT_EQ(q("get Transform@Player position"), "ok (0, 0, 0)");
    // 2.05 s after the kill, just past the two-second pause. The jump and the no-spot case are
    // finished by now, while the walk has only begun.
    q("wait 0.15");
    if (!c.spot || c.posSwitch) {
        EXPECT_EQ(q("active Level1/Wave2"), "ok true");
        EXPECT_EQ(q("get Transform@Player position"), c.spot ? "ok (0, 0, 10)" : "ok (0, 0, 0)");
        return;
    }
    // walking 10 units at 5 per second, the aim camera off, the wave waiting for the arrival
    EXPECT_EQ(q("get PlayerMovement _canMove"), "ok true");
    EXPECT_EQ(q("get playercontroller _isAutoMove"), "ok true");
    EXPECT_EQ(q("get CameraControllesAssaults enabled"), "ok false");
    q("wait 1");
    glm::vec3 p = gs::GameObject::Find("Player")->transform()->position();
    // About 1.05 s of walking at 5 units per second gives roughly 5.25, inside the tolerance of
    // 4.5 to 5.5.
    EXPECT_NEAR(p.z, 5.0f, 0.5f);
    EXPECT_EQ(q("active Level1/Wave2"), "ok false");
    EXPECT_NEAR(gs::GameObject::Find("MainCamera")->transform()->eulerAngles().y, 90.0f, 0.01f);
    // A late death report while the next wave waits for the player must not count that wave
    // as cleared: it would be skipped (here: the level would end with zombies never met).
    q("call LevelInfo@Level1 Check_LC");
    EXPECT_EQ(q("get LevelInfo@Level1 mi_CurrentWave"), "ok 1");
    EXPECT_EQ(q("get GameManager m_GameState"), "ok GamePlay");
    // The walk starts 2 s after the kill and takes 10 / 5 = 2 s, so it ends at about 4 s. The
    // waits now add up to 1.9 + 0.15 + 1 + 1.1 = 4.15 s.
    q("wait 1.1");
    EXPECT_EQ(q("get Transform@Player position"), "ok (0, 0, 10)");
    EXPECT_EQ(q("get PlayerMovement _canMove"), "ok false");
    EXPECT_EQ(q("get playercontroller _isAutoMove"), "ok false");
    EXPECT_EQ(q("get CameraControllesAssaults enabled"), "ok true");
    EXPECT_EQ(q("active Level1/Wave2"), "ok true");
}

INSTANTIATE_TEST_SUITE_P(Moves, PlayMoveTest,
                         ::testing::Values(MoveCase{"Walk", false, true}, MoveCase{"Switch", true, true},
                                           MoveCase{"NoSpot", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayTest, FirstShotOfEachWaveAlertsThatWaveOnce) {
    load();
    const std::string z1 = "ZombieBehavior@Level1/Wave1/Zombies/P1/Zombie";
    q("call LevelInfo Set_AlertEnimies");
    EXPECT_EQ(q("get " + z1 + " m_Animstate"), "ok Run");
    // Put back to Idle by hand so that a second alert would show as Run. It stays Idle, which
    // proves the repeated call is ignored for the same wave.
    q("set " + z1 + " m_Animstate Idle");
    q("call LevelInfo Set_AlertEnimies");
    EXPECT_EQ(q("get " + z1 + " m_Animstate"), "ok Idle");
    killWave("Wave1", 3);
    EXPECT_EQ(q("get LevelInfo@Level1 _isAlerted"), "ok false");
    q("call LevelInfo Set_AlertEnimies");
    EXPECT_EQ(q("get ZombieBehavior@Level1/Wave2/Zombies/P2/Zombie m_Animstate"), "ok Run");
}

TEST_F(PlayTest, SlowMotionSpendsAChargeOnlyWhenItStarts) {
    StaticVariables::_iSlowMotionCount(2);
    load();
    EXPECT_EQ(text("HUD/SlowMoCount"), "ok 2");
    q("set LevelInfo@Level1 mb_Movable true");
    // Movable plus switch creates the two-second gap between waves in which no zombie is listed,
    // which is the state the first press needs.
    q("set LevelInfo@Level1 mb_PosSwitch true");
    killWave("Wave1", 3);
    // between waves the list is empty: nothing starts, nothing is spent, the level keeps its slow motion
    q("call InGameUIHandler OnBtnClick Btn_SlowMotion");
    EXPECT_EQ(StaticVariables::_iSlowMotionCount(), 2);
    EXPECT_EQ(q("active HUD/SlowMo"), "ok false");
    EXPECT_EQ(q("get LevelInfo@Level1 _isinSlowMotion"), "ok false");
    q("wait 2.1");
    ASSERT_EQ(q("active Level1/Wave2"), "ok true");

    q("call InGameUIHandler OnBtnClick Btn_SlowMotion");
    EXPECT_EQ(StaticVariables::_iSlowMotionCount(), 1);
    EXPECT_EQ(text("HUD/SlowMoCount"), "ok 1");
    EXPECT_EQ(q("active HUD/SlowMo"), "ok true");
    EXPECT_EQ(q("get LevelInfo@Level1 _isinSlowMotion"), "ok true");
    q("call InGameUIHandler OnBtnClick Btn_SlowMotion"); // while it runs
    EXPECT_EQ(StaticVariables::_iSlowMotionCount(), 1);
    // The animating flag is still off 3.45 s after the start and on at 3.55 s, so it turns on at
    // about 3.5 s.
    q("wait 3.45");
    EXPECT_EQ(q("get InGameUIHandler _isSlowMoAnimating"), "ok false");
    q("wait 0.1");
    EXPECT_EQ(q("get InGameUIHandler _isSlowMoAnimating"), "ok true");
    // the last wave is cleared while it runs: the end steps the wave index back, no error
    killWave("Wave2", 2);
    // With two waves, 2 is one past the last valid index.
    EXPECT_EQ(q("get LevelInfo@Level1 mi_CurrentWave"), "ok 2");
    // 3.45 + 0.1 + 2.5 = 6.05 s since the press, just past the six seconds slow motion lasts.
    q("wait 2.5");
    EXPECT_EQ(q("get LevelInfo@Level1 mi_CurrentWave"), "ok 1");
    EXPECT_EQ(q("active HUD/SlowMo"), "ok false");
    EXPECT_EQ(q("get InGameUIHandler _isSlowMoAnimating"), "ok false");
    EXPECT_EQ(q("get LevelInfo@Level1 _isinSlowMotion"), "ok false");
}

TEST_F(PlayTest, SlowMotionEndsAfterSixSecondsAndZeroCountOnlyLogs) {
    StaticVariables::_iSlowMotionCount(1);
    load();
    q("call InGameUIHandler OnBtnClick Btn_SlowMotion");
    EXPECT_EQ(text("HUD/SlowMoCount"), "ok 0");
    q("wait 5.9");
    EXPECT_EQ(q("active HUD/SlowMo"), "ok true");
    q("wait 0.2");
    EXPECT_EQ(q("active HUD/SlowMo"), "ok false");
    // No wave was cleared meanwhile, so the index stays at 0 and isn't stepped back as it is after
    // the last wave.
    EXPECT_EQ(q("get LevelInfo@Level1 mi_CurrentWave"), "ok 0");
    q("call InGameUIHandler OnBtnClick Btn_SlowMotion");
    EXPECT_EQ(q("logged ---- SlowMotion Count is Zero"), "ok 1");
    EXPECT_EQ(StaticVariables::_iSlowMotionCount(), 0);
}

// Level-complete rewards: level, unlocked before, head shots, kills -> coins, gold, unlocked after.
struct RewardCase {
    int level, unlocked, heads, kills;
    int coins, gold, unlockedAfter;
};
class PlayRewardTest : public PlayTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(PlayRewardTest, LevelCompletePaysAndUnlocks) {
    const RewardCase c = GetParam();
    load();
    // Set after the load on purpose: the fixture has just two Career levels, so the scene starts
    // as level 1 and only the reward sees the number under test. That is also why the kills are
    // written to Level1 in each case.
    StaticVariables::_iCurrentLevel(c.level);
    StaticVariables::m_iUnlockedLevels(c.unlocked);
    q("set InGameUIHandler _iHeadShots " + std::to_string(c.heads));
    q("set LevelInfo@Level1 mi_DoneCount " + std::to_string(c.kills));
    q("call InGameUIHandler Call_LC");
    // Coins, gold and the unlock are booked at once; the texts on the page are checked 1.6 s
    // later, when they show their final values.
    EXPECT_EQ(StaticVariables::_iTotalCoins(), c.coins);
    EXPECT_EQ(StaticVariables::_iTotalGold(), c.gold);
    EXPECT_EQ(StaticVariables::m_iUnlockedLevels(), c.unlockedAfter);
    q("wait 1.6");
    EXPECT_EQ(text("HUD/LevelComplete/ZombiesKilled"), "ok " + std::to_string(c.kills));
    EXPECT_EQ(text("HUD/LevelComplete/LevelReward"), "ok " + std::to_string(c.level * 215));
    EXPECT_EQ(text("HUD/LevelComplete/HeadShotReward"), "ok " + std::to_string(c.heads * 100));
    EXPECT_EQ(text("HUD/LevelComplete/TotalReward"), "ok " + std::to_string(c.coins));
    EXPECT_EQ(text("HUD/LevelComplete/LevelGold"), "ok " + std::to_string(c.gold));
    EXPECT_EQ(pages.back(), (PageCall{ZAROConfigs::Pagetype::levelcomplete, c.level, c.coins}));
}

// Coins are level * 215 plus 100 per head shot, gold is 25 per head shot, and kills pay nothing
// here: level 7 with 3 heads gives 1505 + 300 = 1805 coins and 75 gold. Replaying level 3 unlocks
// nothing, level 20 stays at 20, and finishing level 8 with 7 unlocked moves on by one, to 8.
INSTANTIATE_TEST_SUITE_P(Rewards, PlayRewardTest,
                         ::testing::Values(RewardCase{7, 7, 3, 12, 1805, 75, 8}, RewardCase{3, 7, 1, 4, 745, 25, 7},
                                           RewardCase{20, 20, 0, 9, 4300, 0, 20}, RewardCase{8, 7, 0, 5, 1720, 0, 8}));

TEST_F(PlayTest, DoubleRewardPaysTheDoubledTotalOnceMore) {
    load();
    StaticVariables::_iCurrentLevel(7);
    q("set InGameUIHandler _iHeadShots 3");
    q("call InGameUIHandler Call_LC");
    q("wait 1.6");
    q("call InGameUIHandler OnBtnClick Btn_2X");
    // The button goes away after its press, so the page offers the bonus once.
    EXPECT_EQ(q("active HUD/LevelComplete/Btn_2X"), "ok false");
    // The first payout of 1805 stays and the doubled total of 3610 is added to it, which makes
    // 5415. Gold is not doubled, and the page shows the 3610 alone.
    EXPECT_EQ(StaticVariables::_iTotalCoins(), 1805 * 3);
    EXPECT_EQ(StaticVariables::_iTotalGold(), 75);
    q("wait 1.6");
    EXPECT_EQ(text("HUD/LevelComplete/TotalReward"), "ok 3610");
}

TEST_F(PlayTest, BountyAndSurvivalResultsPayPerKillAndHeadShot) {
    load();
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Bounty;
    q("set InGameUIHandler _iHeadShots 2");
    q("set LevelInfo@Level1 mi_DoneCount 9");
    q("call InGameUIHandler Call_BountyLC");
    EXPECT_EQ(q("active HUD/BountyLC"), "ok true");
    // 9 kills at 50 plus 2 head shots at 100 make 650, with 25 gold per head shot. Unlike Career
    // there is no amount for the level.
    EXPECT_EQ(text("HUD/BountyLC/BountyTotal"), "ok 650");
    EXPECT_EQ(text("HUD/BountyLC/BountyGold"), "ok 50");
    EXPECT_EQ(text("HUD/BountyLC/BountyKilled"), "ok 9");
    EXPECT_EQ(StaticVariables::_iTotalCoins(), 650);
    EXPECT_EQ(StaticVariables::_iTotalGold(), 50);

    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Survival;
    q("set InGameUIHandler _iHeadShots 0");
    q("set LevelInfo@Level1 mi_DoneCount 40");
    q("call InGameUIHandler Call_SurvivalResults");
    EXPECT_EQ(q("active HUD/SurvivalResults"), "ok true");
    EXPECT_EQ(text("HUD/SurvivalResults/SurvivalTotal"), "ok 2000");
    EXPECT_EQ(text("HUD/SurvivalResults/SurvivalGold"), "ok 0");
    EXPECT_EQ(text("HUD/SurvivalResults/SurvivalHeadShot"), "ok 0");
    // The earlier 650 plus 40 kills at 50. Totals run on between modes.
    EXPECT_EQ(StaticVariables::_iTotalCoins(), 2650);
    // no page in Survival for a fail, but the page type is still announced
    pages.clear();
    q("call InGameUIHandler Call_LF");
    EXPECT_EQ(q("active HUD/LevelFail"), "ok false");
    EXPECT_EQ(pages, (std::vector<PageCall>{{ZAROConfigs::Pagetype::levelfail, 1, 1}}));
}

TEST_F(PlayTest, SurvivalBatchesOnDistinctPointsWithAContinuingKillCount) {
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Survival;
    load();
    EXPECT_EQ(q("active HUD/SurvivalUI"), "ok true");
    EXPECT_EQ(q("active HUD/CareerUI"), "ok false");
    EXPECT_EQ(q("active Level1"), "ok false");
    EXPECT_EQ(q("get Transform@Player position"), "ok (5, 0, -5)");
    // Two rounds, because the second shows that a cleared batch is replaced and that the kill
    // count goes on instead of starting over.
    for (int batch = 0; batch < 2; ++batch) {
        SurvivalMode* s = SurvivalMode::_instance.get();
        ASSERT_EQ(s->mlist_Zombies.size(), 5u);
        std::set<std::tuple<float, float, float>> at;
        std::vector<std::string> names;
        for (auto& z : s->mlist_Zombies) {
            glm::vec3 p = z->transform()->position();
            at.insert({p.x, p.y, p.z});
            EXPECT_TRUE(z->mb_RespondinStart);
            EXPECT_EQ(p.z, 40.0f);
            names.push_back(z->gameObject()->path());
        }
        // Equal positions collapse in the set, so a size of 5 proves that the five zombies stand
        // on five different points.
        EXPECT_EQ(at.size(), 5u);
        // Bounded by the size taken before the first kill, since the live list shrinks with each
        // death and is refilled after the last one. For the same reason the loop takes the front
        // zombie each time instead of indexing.
        for (std::size_t i = 0; i < names.size(); ++i) {
            gs::GameObject* obj = s->mlist_Zombies.front()->gameObject();
            obj->name("Dying"); // every batch's zombies share their template names
            ASSERT_TRUE(killCommand({"Dying"}).ok);
            // Lets the killed object disappear before the next zombie gets the same name;
            // otherwise the lookup by "Dying" could find the old one.
            q("frames 1");
            EXPECT_EQ(text("HUD/SurvivalUI/KilledCount"),
                      "ok " + gs::Localisation::instance().text(220) + " : " + std::to_string(batch * 5 + int(i) + 1));
        }
    }
    EXPECT_EQ(SurvivalMode::_instance->mlist_Zombies.size(), 5u);
}

// The player's death: Career and Bounty fail, Survival ends in the survival results.
struct DeathCase {
    const char* name;
    StaticVariables::e_GameMode mode;
    const char* state;
    const char* page;
};
class PlayDeathTest : public PlayTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(PlayDeathTest, PlayerDeathOpensItsPageTwoSecondsLater) {
    const DeathCase c = GetParam();
    StaticVariables::m_GameMode = c.mode;
    load();
    // More than the 100 the health kit treats as full, so one hit kills.
    q("call playercontroller ApplyDamage 150");
    EXPECT_EQ(q("get GameManager m_GameState"), std::string("ok ") + c.state);
    q("wait 1.9");
    EXPECT_EQ(q(std::string("active HUD/") + c.page), "ok false");
    q("wait 0.2");
    EXPECT_EQ(q(std::string("active HUD/") + c.page), "ok true");
    // The rest kills the waves of Level1, which belongs to the Career run.
    if (c.mode != StaticVariables::e_GameMode::Career) return;
    // neither the waves nor the kill target turn the failed level into a completed one
    killWave("Wave1", 3);
    killWave("Wave2", 2);
    q("wait 3");
    EXPECT_EQ(q("active HUD/LevelFail"), "ok true");
    EXPECT_EQ(q("active HUD/LevelComplete"), "ok false");
    EXPECT_EQ(StaticVariables::_iTotalCoins(), 0);
    EXPECT_EQ(q("active HUD/BountyLC"), "ok false");
}

INSTANTIATE_TEST_SUITE_P(Deaths, PlayDeathTest,
                         ::testing::Values(DeathCase{"Career", StaticVariables::e_GameMode::Career, "LF", "LevelFail"},
                                           DeathCase{"Bounty", StaticVariables::e_GameMode::Bounty, "LF", "BountyLF"},
                                           DeathCase{"Survival", StaticVariables::e_GameMode::Survival, "LC", "SurvivalResults"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayTest, BountyDrawsOneOfItsLevelsAndKeepsThePlayerWhereItStands) {
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Bounty;
    std::set<int> drawn;
    for (int seed = 1; seed <= 12; ++seed) {
        // Each seed starts from an empty world, so a draw depends on its seed alone and not on the
        // run before.
        gs::World::get().reset();
        gs::Random::InitState(seed);
        load();
        int k = StaticVariables::_iCurrentLevel();
        ASSERT_TRUE(k == 0 || k == 1) << k;
        drawn.insert(k);
        // The drawn number counts from 0 and the objects from 1: a draw of 0 activates Level1.
        EXPECT_EQ(q(std::string("active Level") + std::to_string(k + 1)), "ok true");
        EXPECT_EQ(q("get Transform@Player position"), "ok (100, 0, 100)");
    }
    // Both levels must turn up within the twelve seeds. As the seeds are fixed, this outcome
    // doesn't vary between runs.
    EXPECT_EQ(drawn.size(), 2u);
}

// Health kit: +50 capped at 100, one kit per press, nothing without kits.
TEST_F(PlayTest, HealthKitAddsFiftyUpToAHundred) {
    StaticVariables::_iHealthCount(2);
    load();
    // The first pair meets the cap, 80 + 50 being cut to 100; the second gets the full 50, from 30
    // to 80.
    for (auto [before, after] : {std::pair{80.0f, 100.0f}, std::pair{30.0f, 80.0f}}) {
        playercontroller::_instance->mf_PlayerCurrentHealth = before;
        q("call InGameUIHandler OnBtnClick Btn_Health");
        EXPECT_EQ(playercontroller::_instance->mf_PlayerCurrentHealth, after);
        EXPECT_EQ(q("get FixtureWidget@HUD/PlayerHealth fillAmount"), "ok " + gs::formatFloat(after / 100));
    }
    EXPECT_EQ(StaticVariables::_iHealthCount(), 0);
    EXPECT_EQ(text("HUD/HealthCount"), "ok 0");
    q("call InGameUIHandler OnBtnClick Btn_Health");
    EXPECT_EQ(q("logged ---- Health Count is Zero"), "ok 1");
    EXPECT_EQ(playercontroller::_instance->mf_PlayerCurrentHealth, 80.0f);
    EXPECT_EQ(StaticVariables::_iHealthCount(), 0);
}

TEST_F(PlayTest, GrenadePressRefusedByTheGuardCostsNothing) {
    StaticVariables::_iGranedeCount(3);
    load();
    // The count in hand is separate from the stored one set above, and a throw needs both, so the
    // test fills both.
    weaponselector::_instance->grenade = 3;
    q("set GameManager m_WeaponType Assault");
    q("set GameManager scr_Shooter Gun");
    q("wait 1.5");
    q("call InGameUIHandler OnBtnClick Btn_Granede");
    float first = weaponselector::_instance->lastGrenade;
    EXPECT_GT(first, 1.0f);
    // The presses come at 0.5 s and then 1.1 s after the accepted one. The first is refused and
    // the second taken, so the guard lies between those times.
    q("wait 0.5");
    q("call InGameUIHandler OnBtnClick Btn_Granede");
    // An unchanged throw time shows that the refused press doesn't restart the guard either.
    EXPECT_EQ(weaponselector::_instance->lastGrenade, first);
    EXPECT_EQ(StaticVariables::_iGranedeCount(), 2);
    EXPECT_EQ(text("HUD/GrenadeCount"), "ok 2");
    q("wait 0.6");
    q("call InGameUIHandler OnBtnClick Btn_Granede");
    EXPECT_EQ(StaticVariables::_iGranedeCount(), 1);
    // without grenades in hand nothing happens
    weaponselector::_instance->grenade = 0;
    // Past the guard time, so the empty hand is the only thing left that can refuse this press.
    q("wait 1.1");
    q("call InGameUIHandler OnBtnClick Btn_Granede");
    EXPECT_EQ(StaticVariables::_iGranedeCount(), 1);
}

TEST_F(PlayTest, PauseStopsGameTimeAndResumeRestartsIt) {
    load();
    q("call InGameUIHandler OnBtnClick Btn_Pause");
    EXPECT_EQ(q("get GameManager m_GameState"), "ok Pause");
    EXPECT_EQ(gs::Time::timeScale(), 0.0f);
    EXPECT_EQ(q("active HUD/Pause"), "ok true");
    EXPECT_EQ(pages.back(), (PageCall{ZAROConfigs::Pagetype::pause, 1, 1}));
    q("call InGameUIHandler OnBtnClick Btn_Resume");
    EXPECT_EQ(q("get GameManager m_GameState"), "ok GamePlay");
    EXPECT_EQ(gs::Time::timeScale(), 1.0f);
    EXPECT_EQ(q("active HUD/Pause"), "ok false");
    EXPECT_EQ(pages.back(), (PageCall{ZAROConfigs::Pagetype::playarea, 1, 1}));

    // retry from the pause page fails the level at once
    q("call InGameUIHandler OnBtnClick Btn_Pause");
    q("call InGameUIHandler OnBtnClick Btn_PauseRetry");
    // Retry also has to restart game time, which the pause had stopped; the fail page then opens
    // without the two-second delay of a player's death.
    EXPECT_EQ(gs::Time::timeScale(), 1.0f);
    EXPECT_EQ(q("get GameManager m_GameState"), "ok LF");
    EXPECT_EQ(q("active HUD/LevelFail"), "ok true");
}

// A phone app: leaving it or pressing back mid-level pauses the level, and the exit page
// only ever opens over a level that is not running.
TEST_F(PlayTest, FocusLossAndTheBackKeyPauseTheLevelBeforeTheExitPage) {
    load();
    gs::GameObject* exitPage = gs::GameObject::Create("ExitPage");
    exitPage->SetActive(false);
    // Both slots get the same object, so the test gives the same result with and without a network
    // connection.
    ZAROConfigs::instance->exitWithInternetPage = exitPage;
    ZAROConfigs::instance->exitWithoutInternetPage = exitPage;
    auto paused = [&] {
        EXPECT_EQ(q("get GameManager m_GameState"), "ok Pause");
        EXPECT_EQ(gs::Time::timeScale(), 0.0f);
        EXPECT_EQ(q("active HUD/Pause"), "ok true");
    };

    EXPECT_EQ(q("focus lost"), "ok");
    paused();
    EXPECT_EQ(pages.back(), (PageCall{ZAROConfigs::Pagetype::pause, 1, 1}));
    EXPECT_EQ(q("focus gained"), "ok");
    paused(); // the player resumes, not the phone
    // Remembered so that a repeated pause would show up as an extra announcement.
    const std::size_t announced = pages.size();
    q("focus lost"); // away again from the pause page: nothing more happens
    EXPECT_EQ(pages.size(), announced);
    q("call InGameUIHandler OnBtnClick Btn_Resume");

    q("call ZAROConfigs OnBackKey"); // what the back key does in every scene
    paused();
    EXPECT_FALSE(exitPage->activeSelf()) << "the first back only pauses";
    q("call ZAROConfigs OnBackKey");
    EXPECT_TRUE(exitPage->activeSelf());
    paused();
    const float before = gs::Time::time();
    q("frames 30");
    EXPECT_EQ(gs::Time::time(), before) << "game time stands behind the exit page";

    // Past the level's end the back key goes straight to the exit page.
    exitPage->SetActive(false);
    q("call InGameUIHandler OnBtnClick Btn_PauseRetry");
    q("call ZAROConfigs OnBackKey");
    EXPECT_TRUE(exitPage->activeSelf());
    EXPECT_EQ(q("get GameManager m_GameState"), "ok LF");
    // Losing focus pauses a running level only; a failed one must keep its LF state.
    q("focus lost");
    EXPECT_EQ(q("get GameManager m_GameState"), "ok LF");
}

TEST_F(PlayTest, ResultsButtonsLeaveForTheirMenuPage) {
    for (auto [button, page] : {std::pair{"Btn_Home", 0}, std::pair{"Btn_LCNext", 5}, std::pair{"Btn_SurvivalNext", 4}}) {
        gs::World::get().reset();
        load();
        // Stopped beforehand so that the Home button's restart of game time is visible. The other
        // two buttons are not checked for it, and the line after the check restores the scale for
        // them.
        gs::Time::timeScale(0);
        q(std::string("call InGameUIHandler OnBtnClick ") + button);
        EXPECT_EQ(StaticVariables::_iEnablePageID, page);
        EXPECT_EQ(StaticVariables::_sSceneToLoad, "Menu");
        if (page == 0) {
            EXPECT_EQ(gs::Time::timeScale(), 1.0f);
        }
        gs::Time::timeScale(1);
        q("frames 2");
        // A find without a match replies with a bare "ok" and no path behind it.
        EXPECT_EQ(q("find GameManager"), "ok") << button; // the play scene is gone
    }
}

TEST_F(PlayTest, WarningAutoShootReviveAndHeadShots) {
    StaticVariables::_iCurrentLevel(2); // level 2 of the fixture is the one-wave level
    StaticVariables::AutoShoot(1);
    load();
    // no banner on level 2; auto-shoot on from the store shows the green tick
    EXPECT_EQ(q("active HUD/Warning"), "ok false");
    EXPECT_EQ(q("active HUD/Tick/TickMark"), "ok true");
    q("call InGameUIHandler AutoShootBtn");
    EXPECT_EQ(StaticVariables::AutoShoot(), 0);
    EXPECT_EQ(q("active HUD/Tick/TickMark"), "ok false");
    q("call InGameUIHandler AutoShootBtn");
    EXPECT_EQ(StaticVariables::AutoShoot(), 1);
    EXPECT_EQ(q("get FixtureWidget@HUD/Tick color"), "ok (0, 1, 0, 1)");
    EXPECT_EQ(q("active HUD/Tick/Icon"), "ok true") << "the button keeps its icon; the tick is found by name";

    // revive only from GamePlay; resume sets exactly 75
    playercontroller::_instance->mf_PlayerCurrentHealth = 0;
    q("call InGameUIHandler Call_Revive");
    EXPECT_EQ(q("get GameManager m_GameState"), "ok Revive");
    EXPECT_EQ(q("active HUD/Revive"), "ok true");
    q("call GameManager Call_ResumeGamePlay");
    EXPECT_EQ(q("get GameManager m_GameState"), "ok GamePlay");
    EXPECT_EQ(q("active HUD/Revive"), "ok false");
    EXPECT_EQ(playercontroller::_instance->mf_PlayerCurrentHealth, 75.0f);

    // two quick head shots: both count, the pop-up ends at its own size and place
    q("kill Level2/Wave1/Zombies/P1/Zombie head");
    EXPECT_EQ(q("active HUD/Headshot"), "ok true");
    q("wait 0.1");
    // Restarts the pop-up while the first one is still moving. If it took its current size and
    // place as the resting ones, it would end up scaled or shifted, which the checks for (1, 1, 1)
    // and (0, 0, 0) would catch.
    q("call InGameUIHandler Show_ShotName 0");
    q("wait 1");
    EXPECT_EQ(q("get InGameUIHandler _iHeadShots"), "ok 2");
    EXPECT_EQ(q("get Transform@HUD/Headshot localScale"), "ok (1, 1, 1)");
    EXPECT_EQ(q("get Transform@HUD/Headshot localPosition"), "ok (0, 0, 0)");
    q("wait 0.6");
    EXPECT_EQ(q("active HUD/Headshot"), "ok false");
}

TEST_F(PlayTest, LevelWarningsShowForThreeSeconds) {
    const std::pair<int, std::string> cases[] = {// In the player's language: the brute's levels and the civilian's.
                                                 {3, gs::Localisation::instance().text(221)},
                                                 {4, gs::Localisation::instance().text(222)},
                                                 {5, gs::Localisation::instance().text(221)}};
    for (auto [level, warning] : cases) {
        gs::World::get().reset();
        StaticVariables::_iCurrentLevel(level);
        load(); // no Career level of that number in the fixture: nothing is activated
        EXPECT_EQ(q("active HUD/Warning"), "ok true");
        // Read through the HUD's own reference, so this also checks that the text went to the
        // widget the handler points to.
        EXPECT_EQ(InGameUIHandler::_instance->Text_Warn->GetComponent<FixtureWidget>()->text, warning);
        EXPECT_EQ(q("active Level1"), "ok false");
        q("wait 2.9");
        EXPECT_EQ(q("active HUD/Warning"), "ok true");
        q("wait 0.2");
        EXPECT_EQ(q("active HUD/Warning"), "ok false");
    }
}

TEST_F(PlayTest, FireButtonDrivesTheShooterInHand) {
    load();
    q("set GameManager m_WeaponType None");
    q("call InGameUIHandler Btn_Shoot true"); // weapon type None: nothing
    EXPECT_EQ(q("get genericShooter _canShoot"), "ok false");
    q("set GameManager m_WeaponType Assault");
    q("set GameManager scr_Shooter Gun");
    q("call InGameUIHandler Btn_Shoot true");
    EXPECT_EQ(q("get genericShooter _canShoot"), "ok true");
    q("call InGameUIHandler Btn_Shoot false");
    EXPECT_EQ(q("get genericShooter _canShoot"), "ok false");
    q("call InGameUIHandler OnBtnClick Btn_Zoom");
    EXPECT_EQ(q("get InGameUIHandler mb_Zoom"), "ok true");
    // A button name the handler doesn't know must change nothing, so the zoom stays on.
    q("call InGameUIHandler OnBtnClick Btn_Nothing");
    EXPECT_EQ(q("get InGameUIHandler mb_Zoom"), "ok true");
}

// The kill count reaching the target opens the results only in play: once the level is failed
// (the player died), a last kill (a grenade still in the air) must not pay a completed level.
TEST_F(PlayTest, TheKillCountCompletesOnlyALevelThatIsNotFailed) {
    // The GamePlay row proves that the call does open the results, which gives the LF row its
    // meaning.
    const std::pair<const char*, const char*> cases[] = {{"GamePlay", "ok true"}, {"LF", "ok false"}};
    for (auto [state, complete] : cases) {
        SCOPED_TRACE(state);
        load();
        q(std::string("set GameManager m_GameState ") + state);
        // 5 is the full target of level 1, 3 + 2 zombies, reported here without killing any.
        q("call InGameUIHandler Update_TargetText 5");
        q("wait 2.1");
        EXPECT_EQ(q("active HUD/LevelComplete"), complete);
    }
}

// Runs without the PlayTest fixture, since no scene is loaded: it needs nothing but a preference
// store of its own for the values the launcher sets.
TEST(LevelLauncherTest, OptionsSetThePlayerStateAndTheFirstScene) {
    auto dir = std::filesystem::temp_directory_path() / ("gs-launch-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    gs::Prefs::open(dir);
    struct Case {
        std::vector<std::string> extra;
        bool ok;
        const char* scene;
        StaticVariables::e_GameMode mode;
        int level, weapon;
    };
    // The order of the rows matters, because the player state carries over. Row two names no
    // weapon and keeps the 3 of row one, while its level falls back from 7 to 1. The last three
    // rows are refused and must leave the Bounty, 1, 5 of row four untouched: an unknown mode, a
    // level above the range and an option without its value.
    const Case cases[] = {
        {{"--mode", "career", "--level", "7", "--weapon", "3"}, true, "Theme_3", StaticVariables::e_GameMode::Career, 7, 3},
        {{"--mode", "career"}, true, "Theme_1", StaticVariables::e_GameMode::Career, 1, 3},
        {{"--mode", "survival", "--weapon", "5"}, true, "Theme_1", StaticVariables::e_GameMode::Survival, 1, 5},
        {{"--mode", "bounty"}, true, "BountySet_2", StaticVariables::e_GameMode::Bounty, 1, 5},
        {{"--mode", "arcade"}, false, "", StaticVariables::e_GameMode::Bounty, 1, 5},
        {{"--mode", "career", "--level", "21"}, false, "", StaticVariables::e_GameMode::Bounty, 1, 5},
        {{"--level"}, false, "", StaticVariables::e_GameMode::Bounty, 1, 5},
    };
    for (const Case& c : cases) {
        gs::AppConfig config;
        config.extra = c.extra;
        std::string err;
        EXPECT_EQ(LevelLauncher::Apply(config, err), c.ok) << c.extra[0] << " " << err;
        // A refused command line leaves the scene name empty.
        EXPECT_EQ(config.scene, c.scene);
        EXPECT_EQ(StaticVariables::m_GameMode, c.mode);
        EXPECT_EQ(StaticVariables::_iCurrentLevel(), c.level);
        EXPECT_EQ(StaticVariables::_iSelectedWeapon(), c.weapon);
    }
    gs::AppConfig named;
    // A scene named by the caller wins over the one the mode and level would choose. The launcher
    // takes its own options out of extra and leaves the unknown one for others.
    named.scene = "PlayFixture";
    named.extra = {"--mode", "career", "--level", "2", "--other"};
    std::string err;
    EXPECT_TRUE(LevelLauncher::Apply(named, err));
    EXPECT_EQ(named.scene, "PlayFixture");
    EXPECT_EQ(named.extra, std::vector<std::string>{"--other"});
    gs::Prefs::close();
    std::filesystem::remove_all(dir);
}

} // namespace
