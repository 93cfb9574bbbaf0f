/*
 * Checks that MyDebug::Log writes a line only while the setting "islog" holds the exact string
 * "true". The first case calls it directly with a table of stored values, the second reaches it
 * through the console's call command. Both count matching lines in gs::Log.
 */
#include "game/state/MyDebug.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "StoreFixture.h"
#include "platform/app/Console.h"
#include "platform/core/Commands.h"
#include "platform/core/Log.h"

namespace {

struct IsLogCase {
    const char* name;
    std::optional<std::string> stored; // nothing stored when empty
    bool logs;
};

using MyDebugTest = FreshStore;

TEST_F(MyDebugTest, WritesOnlyWhenIsLogIsExactlyTrue) {
    const IsLogCase cases[] = {
        {"exactly true", "true", true},
        {"absent", std::nullopt, false},
        {"capitalised", "True", false},
        {"trailing blank", "true ", false},
        {"one", "1", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        // The cases share one store, so the key left by the previous case has to go before
        // "absent" can mean absent.
        gs::Prefs::DeleteKey("islog");
        if (c.stored) gs::Prefs::SetString("islog", *c.stored);
        // Unique text for each case keeps lines logged by earlier cases out of the count.
        const std::string line = std::string("mydebug probe: ") + c.name;
        MyDebug::Log(line);
        EXPECT_EQ(gs::Log::countContaining(line), c.logs ? 1u : 0u) << c.name;
    }

    gs::Prefs::SetInt("islog", 1); // an int is not the string "true"
    MyDebug::Log("mydebug probe: int");
    EXPECT_EQ(gs::Log::countContaining("mydebug probe: int"), 0u);
}

TEST_F(MyDebugTest, TheConsoleLogsThroughTheSameSwitch) {
    gs::Console::installCoreCommands(1.0f / 60.0f);
    gs::Prefs::SetString("islog", "true");
    // The words after the method name arrive as one message.
    EXPECT_EQ(gs::Commands::format(gs::Commands::run("call MyDebug Log console probe line")), "ok");
    EXPECT_EQ(gs::Log::countContaining("console probe line"), 1u);
    gs::Prefs::SetString("islog", "false");
    // The command still succeeds when the switch is off; only the log line is missing.
    EXPECT_TRUE(gs::Commands::run("call MyDebug Log second probe line").ok);
    EXPECT_EQ(gs::Log::countContaining("second probe line"), 0u);
}

} // namespace
