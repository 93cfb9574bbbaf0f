/*
 * Drives the text console with scripts and compares its answers line by line. The fixture gives
 * each test an empty world, a preferences folder of its own and the core commands at a step of
 * 1/60 second. Scripts go through run(), which returns the printed lines, so entry i is the answer
 * to the i-th command. World, preferences, wall clock and static classes belong to the whole
 * process, so SetUp and TearDown reset the first two and the tests that move the wall clock reset
 * it themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../core/Probe.h"
#include "platform/app/Application.h"
#include "platform/app/Console.h"
#include "platform/app/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Module.h"
#include "platform/core/Paths.h"
#include "platform/core/StaticClasses.h"
#include "platform/core/WallClock.h"
#include "platform/store/Prefs.h"

namespace gs::test {
namespace {

// Registered by address below, so a script changes this very variable. PrefsAndStaticClasses
// expects to read 7 first, so no test that runs before it in the same process may change it.
int gStaticValue = 7;
int doubleIt(int v) { return v * 2; }

class ConsoleTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        World::get().reset();
        AppState::clearQuit();
        Log::setEcho(false);
        Paths::setContentDir(GS_TEST_DATA_DIR "/core");
        // The process id keeps test processes that run side by side out of each other's folder,
        // and remove_all clears what an earlier process with the same id may have left.
        dir = std::filesystem::temp_directory_path() / ("gs-console-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Prefs::open(dir);
        Console::installCoreCommands(1.0f / 60.0f);
        // The registration outlives a single test, so only the first test in a process adds the
        // names and later ones find them.
        if (!StaticClasses::find("Fixture")) {
            StaticClasses::field("Fixture", "value", &gStaticValue);
            StaticClasses::function("Fixture", "doubleIt", &doubleIt);
        }
    }
    void TearDown() override {
        // The store is closed before its folder is deleted, so it is not left open on files that
        // are gone.
        Prefs::close();
        std::filesystem::remove_all(dir);
        World::get().reset();
    }
    // Comments and blank lines in a script print nothing, so only commands take up an index.
    // getline drops the final newline, so no empty entry follows the last answer.
    std::vector<std::string> run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        Console::run(in, out);
        std::vector<std::string> lines;
        std::istringstream o(out.str());
        for (std::string l; std::getline(o, l);) lines.push_back(l);
        return lines;
    }
};

TEST_F(ConsoleTest, ScriptDrivesAFixtureScene) {
    auto out = run(R"(# comments and blank lines are skipped

load Lifecycle
get Probe label
get Probe@E other
get Probe@E numbers
set Probe@A hits 4
get Probe@A hits
call Probe@A Twice 21
call Probe@A Describe tag 3
call Probe@A Damage 1.5
get Probe@A amount
call-all Probe Hit
get Probe@B hits
find B
active C
active A/B
get Transform@A position
set Transform@A position (0, 1, 2)
get Transform@A position
)");
    // Eighteen commands give eighteen answers. A call with a result answers with it (Twice 21
    // gives 42) and one without answers a bare ok. B's hits stand at 1 after call-all, which shows
    // that the call reached it.
    std::vector<std::string> expected{"ok",     "ok A",       "ok A",    "ok [3, 4, 5]", "ok",   "ok 4",
                                      "ok 42",  "ok tag:A:3", "ok",      "ok 1.5",       "ok 5", "ok 1",
                                      "ok A/B", "ok false",   "ok true", "ok (1, 2, 3)", "ok",   "ok (0, 1, 2)"};
    EXPECT_EQ(out, expected);
}

TEST_F(ConsoleTest, PrefsAndStaticClasses) {
    auto out = run(R"(pref has Coins
pref set Coins int 500
pref get Coins
pref set Ratio float 0.25
pref get Ratio
pref set Name string two words
pref get Name
pref has Coins
pref del Coins
pref has Coins
pref set Bad int x
get Fixture value
set Fixture value 9
get Fixture value
call Fixture doubleIt 8
)");
    // A string preference takes the rest of its line, so both words come back. The refused int is
    // answered in its own place and the four commands after it still run.
    std::vector<std::string> expected{
        "ok false", "ok", "ok 500", "ok",   "ok 0.25", "ok", "ok two words", "ok true", "ok", "ok false", "err not an integer: x",
        "ok 7",     "ok", "ok 9",   "ok 16"};
    EXPECT_EQ(out, expected);
}

TEST_F(ConsoleTest, PrefChangesThatMissTheDiskAnswerErrWithTheReason) {
    Prefs::close();
    // A plain file stands where the store needs a folder, so saving fails. The temporary stream
    // closes at the end of its statement, so the file exists before the store is opened on it.
    const auto notADir = dir / "plain-file";
    std::ofstream(notADir) << "x";
    Prefs::open(notADir); // nothing can be created there
    auto out = run(R"(pref set Coins int 5
pref get Coins
pref del Coins
pref has Coins
)");
    ASSERT_EQ(out.size(), 4u);
    // rfind with position 0 can match only at the start, which makes it a prefix test. The err
    // reports the failed save alone: in memory the set and the delete both take effect, as answers
    // 1 and 3 show.
    EXPECT_EQ(out[0].rfind("err not saved: ", 0), 0u) << out[0];
    EXPECT_EQ(out[1], "ok 5") << "kept for the rest of the run";
    EXPECT_EQ(out[2].rfind("err not saved: ", 0), 0u) << out[2];
    EXPECT_EQ(out[3], "ok false");
}

TEST_F(ConsoleTest, BadCommandsAnswerErrAndTheRunGoesOn) {
    auto out = run(R"(load Lifecycle
jump
get NoType field
get Probe nofield
get Probe@Nobody label
set Probe@A hits lots
call Probe@A Twice
call Probe@A Nope
click Btn_Play
frames x
load BadField
time
)");
    ASSERT_EQ(out.size(), 12u);
    // Answer 0 belongs to the first load and answer 11 to the closing time command; the ten
    // between them must be refused. Answer 10 is the failed scene load.
    for (std::size_t i = 1; i <= 10; ++i) EXPECT_EQ(out[i].rfind("err ", 0), 0u) << out[i];
    EXPECT_NE(out[10].find("unknown field 'lable'"), std::string::npos);
    EXPECT_NE(out[10].find("BadField.json"), std::string::npos) << out[10];
    EXPECT_EQ(out[11].rfind("ok ", 0), 0u);
}

TEST_F(ConsoleTest, WaitAndFramesAdvanceTheClock) {
    auto out = run("frames 6\ntime\nwait 0.5\ntime\nlogged loaded scene\nquit\ntime\n");
    ASSERT_EQ(out.size(), 6u) << "nothing runs after quit";
    // Six frames of 1/60 second make 0.1, and the last number is the frame count. Waiting 0.5
    // seconds adds 30 frames, hence the 36 below.
    EXPECT_EQ(out[1], "ok 0.1 0.1 1 6");
    EXPECT_EQ(out[3].substr(out[3].rfind(' ') + 1), "36");
}

// Numbers from outside (a script line, the command line) are read whole, finite and in range,
// or refused with a reason: none is read in part, wraps, or overflows on its way in.
struct BadNumber {
    const char* line;   // a console line, or the command line's arguments after "cmd:"
    const char* answer; // what the refusal says
};
// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of two pointers.
void PrintTo(const BadNumber& b, std::ostream* os) { *os << b.line; }

class BadNumbers : public ConsoleTest, public ::testing::WithParamInterface<BadNumber> {};

TEST_P(BadNumbers, AreRefusedWithAReason) {
    const std::string line = GetParam().line;
    std::string answer;
    if (line.rfind("cmd:", 0) == 0) {
        std::vector<std::string> args;
        std::istringstream words(line.substr(4));
        // Splitting at blanks cannot yield an empty word, so '' in a case stands for an empty
        // argument.
        for (std::string w; words >> w;) args.push_back(w == "''" ? std::string() : w);
        AppConfig config;
        EXPECT_FALSE(Application::parseArguments(args, config, answer)) << line;
    } else {
        Input::RegisterCommands();
        WallClock::registerConsole();
        // Reset before and after the line, so that a case which does move the clock cannot disturb
        // the next one.
        WallClock::reset();
        auto out = run(line + "\n");
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].rfind("err ", 0), 0u) << out[0];
        answer = out[0];
        WallClock::reset();
    }
    EXPECT_NE(answer.find(GetParam().answer), std::string::npos) << answer;
}

// Several cases would pass if read in part or wrapped: "1/30" cut at the slash is 1, which lies
// inside (0, 1]. 18446744073709551616 is 2 to the 64th, one more than 64 unsigned bits hold.
// 9223372036854775807 does fit 64 signed bits, so it is refused as a tick count and not as a
// number.
INSTANTIATE_TEST_SUITE_P(
    Console, BadNumbers,
    ::testing::Values(
        BadNumber{"wait 1e30", "0 to 86400"}, BadNumber{"wait nan", "usage: wait"}, BadNumber{"frames 1e3", "usage: frames"},
        BadNumber{"touch down 1 nan 5", "X Y numbers"}, BadNumber{"touch move 1 5 inf", "X Y numbers"},
        BadNumber{"touch up 1 5 1e30", "within 1e6"}, BadNumber{"touch down -1 5 5", "whole number"},
        BadNumber{"axis Horizontal nan", "-1 to 1"}, BadNumber{"axis Horizontal -inf", "-1 to 1"},
        BadNumber{"axis Horizontal 2", "-1 to 1"}, BadNumber{"clock advance inf", "not a number of seconds"},
        BadNumber{"clock set 9223372036854775807", "not a tick count"},
        BadNumber{"clock set 99999999999999999999", "not a number"}, BadNumber{"cmd:--dt 1/30", "--dt needs seconds"},
        BadNumber{"cmd:--dt 0.5xyz", "--dt needs seconds"}, BadNumber{"cmd:--dt inf", "--dt needs seconds"},
        BadNumber{"cmd:--dt 2", "(0, 1]"}, BadNumber{"cmd:--width 100abc", "--width needs a size"},
        BadNumber{"cmd:--height 1e3", "--height needs a size"}, BadNumber{"cmd:--seed -1", "--seed needs a whole number"},
        BadNumber{"cmd:--seed 18446744073709551616", "--seed needs a whole number"},
        BadNumber{"cmd:--data ''", "--data needs a value"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, and must differ. The index
        // keeps lines apart that differ in punctuation alone: "frames 1e3" becomes frames_1e3_2.
        std::string name;
        for (char c : std::string(info.param.line)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name + "_" + std::to_string(info.index);
    });

// The clock stops at the ends of its range instead of wrapping around.
TEST_F(ConsoleTest, ClockAdvanceSaturatesAtTheEndsOfTheCalendar) {
    WallClock::registerConsole();
    auto out = run("clock set 3155378975999999999\nclock advance 1\nclock advance 1e300\nclock advance -1e300\n"
                   "clock set 0\nclock advance -5\nclock advance 1.5\n");
    WallClock::reset();
    ASSERT_EQ(out.size(), 7u);
    // The range runs from 0 to 3155378975999999999 ticks, and both a small step and a huge one
    // stop at its ends. A second is 10,000,000 ticks, so 1.5 seconds from 0 give the 15000000 of
    // the last answer.
    EXPECT_EQ(out[1], "ok 3155378975999999999");
    EXPECT_EQ(out[2], "ok 3155378975999999999");
    EXPECT_EQ(out[3], "ok 0");
    EXPECT_EQ(out[5], "ok 0");
    EXPECT_EQ(out[6], "ok 15000000");
    // Following the system's clock, shifted to the end: it stays there.
    out = run("clock advance 1e300\nclock advance 5\n");
    WallClock::reset();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], "ok 3155378975999999999");
    EXPECT_EQ(out[1], "ok 3155378975999999999");
}

TEST_F(ConsoleTest, AmbiguousNamesAreAnError) {
    GameObject::Create("Twin");
    GameObject::Create("Twin");
    // Both objects are roots with the same path. active needs a single object and refuses, while
    // find lists each match.
    auto out = run("active Twin\nfind Twin\n");
    EXPECT_EQ(out[0].rfind("err", 0), 0u);
    EXPECT_EQ(out[1], "ok Twin Twin");
}

} // namespace
} // namespace gs::test
