/*
 * Checks what PrivateFiles promises for a folder of small named files: names stay inside it, a
 * write replaces the whole file or keeps the old one, and no unfinished copy remains. The fixture
 * points Paths at a folder of its own before a test body runs. The later tests disturb writing
 * with a file size limit, a second process and a second thread, then compare what is read with the
 * full texts written.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <atomic>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "platform/core/Paths.h"
#include "platform/io/PrivateFiles.h"

namespace gs {
namespace {

class PrivateFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs out of each other's folders; remove_all
        // clears what an earlier run with the same id left.
        dir_ = std::filesystem::temp_directory_path() / ("gs-private-" + std::to_string(::getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        Paths::setDataDir(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        // directory_iterator promises no order. Sorting is by byte value, so "Quorvane.xml" comes
        // before "empty.txt".
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir_;
};

TEST_F(PrivateFilesTest, NamesComeOnlyFromAFixedAlphabet) {
    for (const char* ok : {"Quorvane.xml", "adsetup.xml", "notifications.json", "a", "A-b_c.1"})
        EXPECT_TRUE(PrivateFiles::isValidName(ok)) << ok;
    for (const char* bad :
         {"", ".", "..", "../x", "a/b", "a\\b", "/etc/passwd", ".hidden", "a..b", "x y", "caf\xc3\xa9", "a\nb", "x:y"})
        EXPECT_FALSE(PrivateFiles::isValidName(bad)) << bad;
    EXPECT_FALSE(PrivateFiles::isValidName(std::string(129, 'a')));
    // The explicit length keeps the zero byte in the view; without it the name would end at "a",
    // which is valid.
    EXPECT_FALSE(PrivateFiles::isValidName(std::string_view("a\0b", 3)));

    EXPECT_TRUE(PrivateFiles::pathOf("../escape").empty());
    EXPECT_FALSE(PrivateFiles::write("../escape", "x"));
    EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "escape"));
}

TEST_F(PrivateFilesTest, WriteReplacesTheWholeFileAndLeavesNothingBeside) {
    EXPECT_FALSE(PrivateFiles::exists("Quorvane.xml"));
    EXPECT_EQ(PrivateFiles::read("Quorvane.xml"), std::nullopt);
    ASSERT_TRUE(PrivateFiles::write("Quorvane.xml", "first, and rather long"));
    // The second text is shorter on purpose: laid over the first without truncating, it would read
    // "second and rather long".
    ASSERT_TRUE(PrivateFiles::write("Quorvane.xml", "second"));
    EXPECT_EQ(PrivateFiles::read("Quorvane.xml"), "second");
    EXPECT_TRUE(PrivateFiles::write("empty.txt", ""));
    EXPECT_EQ(PrivateFiles::read("empty.txt"), "");
    EXPECT_EQ(listing(), (std::vector<std::string>{"Quorvane.xml", "empty.txt"}));
    EXPECT_EQ(PrivateFiles::read("Quorvane.xml", 3), std::nullopt); // over the reader's cap
    EXPECT_TRUE(PrivateFiles::remove("empty.txt"));
    EXPECT_FALSE(PrivateFiles::exists("empty.txt"));
}

TEST_F(PrivateFilesTest, FailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(PrivateFiles::write("adsetup.xml", "old"));
    // A file size limit makes the write fail halfway (EFBIG rather than the signal).
    rlimit was{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = was;
    // Lowering just the soft limit lets the process raise it again. At most 100 of the 1000 bytes
    // fit.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool wrote = PrivateFiles::write("adsetup.xml", std::string(1000, 'n'));
    // The limit is lifted before any check runs, so that test output going to a file is not cut
    // off too.
    setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(PrivateFiles::read("adsetup.xml"), "old");
    EXPECT_EQ(listing(), (std::vector<std::string>{"adsetup.xml"})) << "the unfinished copy is gone";
}

// Two processes of the game on one folder (a second start while the first still runs).
TEST_F(PrivateFilesTest, TwoProcessesWritingOneFileNeverFailNorLeaveItEmpty) {
    const std::string a(64 * 1024, 'a'), b(32 * 1024, 'b');
    ASSERT_TRUE(PrivateFiles::write("Quorvane.xml", a));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failed = 0;
        for (int i = 0; i < 100; ++i) failed += PrivateFiles::write("Quorvane.xml", i % 2 ? a : b) ? 0 : 1;
        // _exit skips the rest of the test run in the child, including the TearDown that would
        // delete the folder the parent still uses. The exit status carries the result, since a
        // failed check here would not reach the parent.
        _exit(failed == 0 ? 0 : 1);
    }
    int failed = 0, bad = 0;
    for (int i = 0; i < 100; ++i) {
        failed += PrivateFiles::write("Quorvane.xml", i % 2 ? b : a) ? 0 : 1;
        auto text = PrivateFiles::read("Quorvane.xml");
        // Either text is right, as the other process may have written last. No text at all is bad,
        // because the file has existed since before the fork.
        if (!text || (*text != a && *text != b)) ++bad;
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process had failed writes";
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(listing(), (std::vector<std::string>{"Quorvane.xml"}));
}

TEST_F(PrivateFilesTest, ReadersNeverSeeAHalfWrittenFile) {
    const std::string a(256 * 1024, 'a');
    const std::string b(128 * 1024, 'b');
    ASSERT_TRUE(PrivateFiles::write("adorder.xml", a));
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 200; ++i) PrivateFiles::write("adorder.xml", i % 2 ? a : b);
        done = true;
    });
    int mixed = 0, reads = 0;
    while (!done) {
        auto text = PrivateFiles::read("adorder.xml");
        // Failed reads are skipped here, so the check on reads below keeps the test from passing
        // without having compared anything.
        if (!text) continue;
        ++reads;
        if (*text != a && *text != b) ++mixed;
    }
    writer.join();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(mixed, 0);
}

} // namespace
} // namespace gs
