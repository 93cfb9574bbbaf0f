/*
 * Checks the settings store against real files: which values and types survive a reopen, what a
 * killed process leaves behind, and what happens to a damaged or unopenable store. Prefs is one
 * static store per process, so the fixture opens it in a folder of its own before each test and
 * closes it after. Tests that alter the file close the store first, change the bytes and open it
 * again. Log messages are counted as a difference, because the log keeps lines from earlier tests.
 */
#include "platform/store/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace fs = std::filesystem;
using gs::Prefs;

namespace {

// Sets the data folder as well as opening the store there, so a store that opens itself on first
// use lands in the same place.
class PrefsTest : public ::testing::Test {
protected:
    fs::path dir;
    fs::path file;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info->name();
        std::replace(name.begin(), name.end(), '/', '_'); // parameterised tests name "Suite/Case"
        dir = fs::temp_directory_path() / ("gs-prefs-" + std::to_string(getpid()) + "-" + name);
        // A process id can come round again, so a leftover folder of the same name is cleared
        // before use.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / Prefs::kFileName;
        gs::Paths::setDataDir(dir);
        Prefs::open(dir);
    }
    void TearDown() override {
        // Closed before the folder goes, so no connection still holds files that are being
        // deleted.
        Prefs::close();
        fs::remove_all(dir);
    }

    // Drops the connection, so reads after this show what reached the file.
    void reopen() {
        Prefs::close();
        Prefs::open(dir);
    }

    // Finds damaged stores that were moved away. Their -wal and -shm companions are skipped so
    // that one damaged store counts once.
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with(std::string(Prefs::kFileName) + ".corrupt-") &&
                !e.path().string().ends_with("-wal") && !e.path().string().ends_with("-shm"))
                found.push_back(e.path());
        return found;
    }
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(PrefsTest, GettersReturnTheDefaultWithoutWritingIt) {
    EXPECT_EQ(Prefs::GetInt("coins", 42), 42);
    EXPECT_EQ(Prefs::GetInt("coins"), 0);
    EXPECT_EQ(Prefs::GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(Prefs::GetString("name", "nobody"), "nobody");
    EXPECT_EQ(Prefs::GetString("name"), "");
    // Had a getter stored its default, the key would turn up in the reopened file.
    reopen();
    for (const char* key : {"coins", "volume", "name"}) EXPECT_FALSE(Prefs::HasKey(key)) << key;
    EXPECT_FALSE(Prefs::get("coins").has_value());
}

TEST_F(PrefsTest, ValuesKeepTheirTypeAndOtherGettersReturnTheDefault) {
    // The explicit length 3 keeps the zero byte and the b; built from the literal alone, the
    // string would end after a.
    const std::string withNul("a\0b", 3);
    // A key with a quote and SQL text must be handled as plain data; pasted into a statement, it
    // would end the literal early.
    const std::string hostileKey = "x'); DROP TABLE prefs; --";
    Prefs::SetInt("min", INT_MIN);
    Prefs::SetInt("max", INT_MAX);
    Prefs::SetFloat("pi", 3.14159274f);
    Prefs::SetFloat("nan", std::nanf(""));
    Prefs::SetString("empty", "");
    Prefs::SetString("nul", withNul);
    Prefs::SetString("utf8", "Straße 東京");
    Prefs::SetInt(hostileKey, 7);
    Prefs::SetInt("", 9);

    reopen(); // everything below must come from the file, not from a session copy
    EXPECT_EQ(Prefs::GetInt("min", 1), INT_MIN);
    EXPECT_EQ(Prefs::GetInt("max", 1), INT_MAX);
    EXPECT_EQ(Prefs::GetFloat("pi"), 3.14159274f);
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan", 1.0f)));
    EXPECT_EQ(Prefs::GetString("empty", "def"), "");
    EXPECT_EQ(Prefs::GetString("nul"), withNul);
    EXPECT_EQ(Prefs::GetString("utf8"), "Straße 東京");
    EXPECT_EQ(Prefs::GetInt(hostileKey), 7);
    EXPECT_EQ(Prefs::GetInt(""), 9);
    // Shows that the key above was stored whole and not cut at its quote, which would have left a
    // key "x".
    EXPECT_EQ(Prefs::GetInt("x"), 0);

    // Another type's getter sees the caller's default, even when the text looks like a number.
    Prefs::SetString("digits", "12");
    EXPECT_EQ(Prefs::GetInt("max", -1), INT_MAX);
    EXPECT_EQ(Prefs::GetFloat("max", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetString("max", "def"), "def");
    EXPECT_EQ(Prefs::GetInt("pi", -1), -1);
    EXPECT_EQ(Prefs::GetInt("digits", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("digits", -1.0f), -1.0f);

    // Writing another type replaces the value and its type.
    Prefs::SetString("max", "now text");
    EXPECT_EQ(Prefs::GetInt("max", -1), -1);
    EXPECT_EQ(Prefs::GetString("max"), "now text");
    EXPECT_EQ(Prefs::get("max"), Prefs::Value{std::string("now text")});
}

TEST_F(PrefsTest, HasKeyDeleteKeyAndDeleteAll) {
    Prefs::SetInt("a", 1);
    Prefs::SetString("b", "two");
    EXPECT_TRUE(Prefs::HasKey("a"));
    Prefs::DeleteKey("a");
    // Deleting an absent key must do nothing and must not disturb "b".
    Prefs::DeleteKey("never-set");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("a", 5), 5);
    EXPECT_TRUE(Prefs::HasKey("b"));
    Prefs::DeleteAll();
    reopen();
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, OpensLazilyInTheDataFolder) {
    Prefs::SetInt("coins", 250);
    Prefs::close();
    EXPECT_EQ(Prefs::GetInt("coins"), 250); // no open(): Paths::dataDir() is this test's folder
    EXPECT_EQ(Prefs::storeFile(), file);
}

// The child sends each counter value through a pipe after SetInt has returned, so a number the
// parent reads stands for a write the store had accepted. The parent kills the child in mid-run
// and then compares the file with the last number received.
TEST_F(PrefsTest, KilledWriterKeepsItsLastAcknowledgedWrite) {
    Prefs::close(); // the child opens its own connection; none may cross the fork
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        // _exit is used in the child throughout, so that it never runs the parent's exit handlers
        // or goes on with the test program.
        Prefs::open(dir);
        for (int i = 1; i <= 1'000'000; ++i) {
            Prefs::SetInt("counter", i);
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(2);
        }
        _exit(3); // the parent should have killed us long before
    }
    ::close(fds[1]);
    // The parent has closed its own write end, so the reading loop after the kill meets end of
    // file once the child is gone; otherwise it would wait for ever.
    int last = 0;
    int v = 0;
    while (last < 300 && read(fds[0], &v, sizeof v) == sizeof v) last = v;
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    while (read(fds[0], &v, sizeof v) == sizeof v) last = v; // acknowledgements already sent
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    ASSERT_GE(last, 300);

    Prefs::open(dir);
    const int stored = Prefs::GetInt("counter");
    // The kill may land between a commit and its acknowledgement, never before the commit.
    EXPECT_GE(stored, last);
    // One write can be committed but not yet announced. With last at 317, the file may hold 317 or
    // 318, nothing else.
    EXPECT_LE(stored, last + 1);
}

// A way to spoil a closed store file; name becomes part of the test's name.
struct Damage {
    const char* name;
    void (*apply)(const fs::path& file);
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedStoreTest : public PrefsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideIntactAndAFreshStoreWorks) {
    Prefs::SetInt("coins", 100);
    Prefs::close(); // checkpoints the log into the main file
    GetParam().apply(file);
    // Taken after the damage, so the file moved aside can be compared byte for byte.
    const std::string damaged = readFile(file);
    const std::size_t errorsBefore = gs::Log::countContaining("moved it to");

    Prefs::open(dir);
    EXPECT_EQ(gs::Log::countContaining("moved it to"), errorsBefore + 1);
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), damaged);
    EXPECT_EQ(Prefs::storeFile(), file);

    // Both kinds of damage destroy the page holding this value, so the default comes back.
    EXPECT_EQ(Prefs::GetInt("coins", -1), -1);
    Prefs::SetInt("coins", 5);
    reopen();
    EXPECT_EQ(Prefs::GetInt("coins", -1), 5);
    // The fresh store opens normally the second time; a further aside file would mean it was taken
    // for damaged too.
    EXPECT_EQ(asideFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Prefs, DamagedStoreTest,
                         ::testing::Values(Damage{"Garbage",
                                                  [](const fs::path& f) {
                                                      // Replaces the whole file with 3000 bytes of a fixed
                                                      // pattern starting 11, 48, 85, which is no SQLite
                                                      // header. Being fixed, it gives the same result on
                                                      // each run.
                                                      std::ofstream out(f, std::ios::binary | std::ios::trunc);
                                                      for (int i = 0; i < 3000; ++i) out.put(char((i * 37 + 11) & 0xff));
                                                  }},
                                           Damage{"ValidHeaderDamagedPages",
                                                  [](const fs::path& f) {
                                                      // Page 1 (header and schema) stays; the pages after it are overwritten.
                                                      std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
                                                      // Byte 4096 starts page 2 when pages are 4096 bytes
                                                      // long. Opening for both reading and writing keeps
                                                      // page 1; writing alone would empty the file.
                                                      io.seekp(4096);
                                                      for (int i = 0; i < 4096; ++i) io.put(char(0xA5 ^ i));
                                                  }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The folder handed over is a plain file, so no path beneath it can be created. The store then
// works from memory, and its empty storeFile() is the sign of that.
TEST_F(PrefsTest, UnopenableStoreKeepsTheSessionsValuesInMemory) {
    Prefs::close();
    const fs::path notADir = dir / "plain-file";
    std::ofstream(notADir) << "x";
    const std::size_t before = gs::Log::countContaining("keeps its settings in memory");

    Prefs::open(notADir); // its store file cannot be created, nor anything moved aside
    EXPECT_EQ(gs::Log::countContaining("keeps its settings in memory"), before + 1);
    EXPECT_TRUE(Prefs::storeFile().empty());
    Prefs::SetInt("coins", 30);
    Prefs::SetString("name", "n");
    EXPECT_EQ(Prefs::GetInt("coins"), 30);
    // The rule that another type's getter returns the default holds in memory as well.
    EXPECT_EQ(Prefs::GetFloat("coins", -1.0f), -1.0f);
    Prefs::DeleteKey("coins");
    EXPECT_FALSE(Prefs::HasKey("coins"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("name"));
    // The failed open must not have written to the file standing in the way.
    EXPECT_EQ(readFile(notADir), "x");
}

} // namespace
