/*
 * Checks that programs are started only while a process-wide switch is on, that their arguments
 * arrive untouched, and that a failed start is reported by false.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "platform/services/DesktopHandOff.h"

namespace gs {
namespace {

class DesktopHandOffTest : public ::testing::Test {
protected:
    // The switch is static and outlives a test, so it is turned off again here; the first test
    // relies on finding it off.
    void TearDown() override { DesktopHandOff::setEnabled(false); }
};

TEST_F(DesktopHandOffTest, OffByDefaultAndThenNothingStarts) {
    EXPECT_FALSE(DesktopHandOff::enabled());
    EXPECT_FALSE(DesktopHandOff::launch({"true"}));
}

TEST_F(DesktopHandOffTest, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
    DesktopHandOff::setEnabled(true);
    const auto dir = std::filesystem::temp_directory_path() / ("gs-handoff-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Through a shell this would run a second command and make other files.
    const auto file = dir / "a; touch b $(touch c) `touch d`";
    ASSERT_TRUE(DesktopHandOff::launch({"touch", file.string()}));
    // launch may return before touch has made the file, so this polls in 1 ms steps, up to 5000
    // times, and goes on as soon as the file exists.
    for (int i = 0; i < 5000 && !std::filesystem::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(std::filesystem::exists(file));
    std::size_t entries = 0;
    // A single entry means the whole odd string became one file name.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1u);
    std::filesystem::remove_all(dir);
}

TEST_F(DesktopHandOffTest, MissingProgramIsReported) {
    DesktopHandOff::setEnabled(true);
    EXPECT_FALSE(DesktopHandOff::launch({"graveshift-no-such-program"}));
    EXPECT_FALSE(DesktopHandOff::launch({}));
}

} // namespace
} // namespace gs
