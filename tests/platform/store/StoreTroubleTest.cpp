// The settings store under trouble that is not damage (full disk, a lock held too long, a
// read-only folder) and under real damage. What a player was told is saved must survive; what
// was not saved must be reported as such; a damaged file gives back what it still holds.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "FaultVfs.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/store/Prefs.h"
#include "tests/support/StoreLocks.h"

namespace fs = std::filesystem;
using gs::Prefs;
using gs::test::ExclusiveWriter;
using gs::test::LockHolder;
using gs::test::StorageFault;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Unlike a fixture that opens the store itself, this leaves opening to each test, since the
// trouble often has to begin before that.
class StoreFixture : public ::testing::Test {
protected:
    fs::path dir;
    fs::path file;

    void SetUp() override {
        // The layer has to be the default before Prefs opens a connection. A fault left by an
        // earlier test is cleared too.
        gs::test::installFaultVfs();
        gs::test::setStorageFault(StorageFault::None);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir = fs::temp_directory_path() / ("gs-store-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / Prefs::kFileName;
        gs::Paths::setDataDir(dir);
    }
    void TearDown() override {
        // The fault ends before the close, so that closing works on a healthy disk and the next
        // test starts clean.
        gs::test::setStorageFault(StorageFault::None);
        Prefs::close();
        fs::remove_all(dir);
    }

    // Counts each store that was moved aside once, leaving out its log and index companions.
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string n = e.path().filename().string();
            if (n.starts_with(std::string(Prefs::kFileName) + ".corrupt-") && !n.ends_with("-wal") && !n.ends_with("-shm"))
                found.push_back(e.path());
        }
        return found;
    }
};

// One kind of trouble as a pair of actions. begin and end share the lock pointer owned by the
// test, which stays null for the kinds that work through the fault layer.
struct Trouble {
    const char* name;
    bool atStart;           // begins before the store is opened, else after
    // An empty text matches any reason, since searching for it always succeeds at position 0.
    const char* reasonPart; // in what a refused write reports
    Prefs::Refusal refusal; // how the store tells the player's notice about it
    std::function<void(const fs::path& file, std::unique_ptr<LockHolder>& lock)> begin;
    std::function<void(std::unique_ptr<LockHolder>& lock)> end;
};
void PrintTo(const Trouble& t, std::ostream* os) { *os << t.name; }

void fault(StorageFault f) { gs::test::setStorageFault(f); }

class StoreTroubleTest : public StoreFixture, public ::testing::WithParamInterface<Trouble> {};

// The store first saves 500 coins and a name on a healthy disk. During the trouble, setting 600
// coins and deleting the name are both refused, yet the session goes on with them. When the
// trouble ends, the next write must bring those two changes to the file along with its own, which
// the last reopen proves.
TEST_P(StoreTroubleTest, KeepsTheFileReadsItReportsUnsavedWritesAndSavesThemLater) {
    const Trouble& t = GetParam();
    Prefs::open(dir);
    ASSERT_TRUE(Prefs::SetInt("coins", 500));
    ASSERT_TRUE(Prefs::SetString("name", "ada"));
    Prefs::close();
    // Taken before the trouble begins, because the refusal may be logged as early as the open.
    const std::size_t logged = gs::Log::countContaining("cannot be written");

    std::unique_ptr<LockHolder> lock;
    if (t.atStart) t.begin(file, lock);
    Prefs::open(dir);
    if (!t.atStart) t.begin(file, lock);

    EXPECT_EQ(Prefs::GetInt("coins"), 500) << "what the file holds is read";
    // False means "not on disk", not "ignored": the value still counts for this session.
    EXPECT_FALSE(Prefs::SetInt("coins", 600));
    EXPECT_NE(Prefs::lastWriteError().find(t.reasonPart), std::string::npos) << Prefs::lastWriteError();
    EXPECT_EQ(Prefs::writeState().refusal, t.refusal);
    // The two reports must agree: the error text is the reason with a fixed beginning.
    EXPECT_EQ("not saved: " + Prefs::writeState().reason, Prefs::lastWriteError());
    EXPECT_FALSE(Prefs::DeleteKey("name"));
    EXPECT_EQ(Prefs::GetInt("coins"), 600) << "the session sees its own change";
    EXPECT_FALSE(Prefs::HasKey("name"));
    EXPECT_EQ(gs::Log::countContaining("cannot be written"), logged + 1) << "the trouble is logged once";
    EXPECT_TRUE(asideFiles().empty()) << "trouble is not damage";
    EXPECT_TRUE(fs::exists(file));

    t.end(lock);
    // Nothing tells the store that the trouble is over; it finds out by trying again on this
    // write, which carries the waiting changes with it.
    EXPECT_TRUE(Prefs::SetInt("gems", 3)) << Prefs::lastWriteError();
    EXPECT_EQ(Prefs::lastWriteError(), "");
    EXPECT_EQ(Prefs::writeState().refusal, Prefs::Refusal::None);
    EXPECT_EQ(Prefs::storeFile(), file);

    // From here the values come from the file, so 600 coins and the missing name can only be there
    // if the refused changes were saved.
    Prefs::close();
    Prefs::open(dir);
    EXPECT_EQ(Prefs::GetInt("coins"), 600);
    EXPECT_EQ(Prefs::GetInt("gems"), 3);
    EXPECT_FALSE(Prefs::HasKey("name"));
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, StoreTroubleTest,
    ::testing::Values(Trouble{"DiskFullAtStart", true, "full", Prefs::Refusal::Storage,
                              [](auto&, auto&) { fault(StorageFault::DiskFull); }, [](auto&) { fault(StorageFault::None); }},
                      Trouble{"DiskFullMidRun", false, "full", Prefs::Refusal::Storage,
                              [](auto&, auto&) { fault(StorageFault::DiskFull); }, [](auto&) { fault(StorageFault::None); }},
                      Trouble{"ReadOnlyFolder", true, "", Prefs::Refusal::Storage,
                              [](auto&, auto&) { fault(StorageFault::ReadOnlyFolder); },
                              [](auto&) { fault(StorageFault::None); }},
                      // The first refused write waits out the busy timeout; later ones retry briefly.
                      Trouble{"LockHeldOverTheTimeout", false, "locked", Prefs::Refusal::HeldElsewhere,
                              [](const fs::path& f, auto& lock) { lock = std::make_unique<LockHolder>(f); },
                              [](auto& lock) { lock->release(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Another process holds the store from before it is opened, so this session can read the main file
// but not what the other has put in its log.
struct LockAtStart {
    const char* name;
    int coinsByOther;  // what the other process wrote while holding the lock
    bool writesResume; // once it lets go: the file shows what this session started from
};
void PrintTo(const LockAtStart& t, std::ostream* os) { *os << t.name; }

class LockAtStartTest : public StoreFixture, public ::testing::WithParamInterface<LockAtStart> {};

// The session starts from the 500 in the main file and wants 600. If the other process meanwhile
// wrote 900, saving 600 would wipe out a value this session never saw, so writing stays refused
// after the lock is gone. If it wrote 500 again, nothing was missed, and the waiting changes are
// saved.
TEST_P(LockAtStartTest, NeverWritesOverWhatItCouldNotRead) {
    const LockAtStart& t = GetParam();
    Prefs::open(dir);
    ASSERT_TRUE(Prefs::SetInt("coins", 500));
    Prefs::close();
    // From here to release() the other side holds the lock; its value sits in the log, out of this
    // session's reach.
    ExclusiveWriter other(file, t.coinsByOther);
    const std::size_t notices = gs::Log::countContaining("is in use by another process; waiting up to 1.5 s");

    Prefs::open(dir);
    EXPECT_EQ(Prefs::GetInt("coins"), 500) << "the main file is all that could be read";
    EXPECT_EQ(gs::Log::countContaining("is in use by another process; waiting up to 1.5 s"), notices + 1);
    // Adds to what was read, 500 + 100 = 600, as a game would; this is how an old value could turn
    // into a wrong new one.
    EXPECT_FALSE(Prefs::SetInt("coins", Prefs::GetInt("coins") + 100));
    EXPECT_NE(Prefs::lastWriteError().find("another process"), std::string::npos) << Prefs::lastWriteError();
    EXPECT_FALSE(Prefs::SetInt("gems", 1)) << "a retry while the lock is held is refused too";
    EXPECT_NE(Prefs::lastWriteError().find("another process still holds it"), std::string::npos) << Prefs::lastWriteError();
    EXPECT_EQ(Prefs::writeState().refusal, Prefs::Refusal::HeldElsewhere);

    other.release();
    // The first write after the release is where the store looks at the file again and decides.
    // gems was refused as 1 before, so the 2 expected at the end shows that the latest value wins.
    EXPECT_EQ(Prefs::SetInt("gems", 2), t.writesResume) << Prefs::lastWriteError();
    if (!t.writesResume) {
        EXPECT_NE(Prefs::lastWriteError().find("newer values"), std::string::npos) << Prefs::lastWriteError();
    }
    EXPECT_EQ(Prefs::writeState().refusal, t.writesResume ? Prefs::Refusal::None : Prefs::Refusal::NewerElsewhere);
    Prefs::close();
    Prefs::open(dir);
    // Either this session's values are all there (600 and 2) or none of them is (900 and 0), never
    // a mixture.
    EXPECT_EQ(Prefs::GetInt("coins"), t.writesResume ? 600 : t.coinsByOther);
    EXPECT_EQ(Prefs::GetInt("gems"), t.writesResume ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Prefs, LockAtStartTest,
                         ::testing::Values(LockAtStart{"NewerValueInTheOthersLog", 900, false},
                                           LockAtStart{"SameValueRewritten", 500, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// No store file exists yet and none can be made, so the first value lives in memory until space
// returns. The write of level then creates the file and takes coins along.
TEST_F(StoreFixture, FreshStoreOnAFullDiskKeepsTheSessionsValues) {
    fault(StorageFault::DiskFull);
    Prefs::open(dir);
    EXPECT_FALSE(Prefs::SetInt("coins", 7));
    EXPECT_EQ(Prefs::GetInt("coins"), 7);
    fault(StorageFault::None);
    EXPECT_TRUE(Prefs::SetInt("level", 2));
    Prefs::close();
    Prefs::open(dir);
    EXPECT_EQ(Prefs::GetInt("coins"), 7);
    EXPECT_EQ(Prefs::GetInt("level"), 2);
}

// A store of many keys spans many pages; the damage hits some of them. Every key whose cell
// lies on a page the damage spared must come back with its value, whatever the damage did to
// the pages that lead to it (the schema page, the root, the interior pages).
constexpr std::uint32_t kPage = 4096;
// Describes how to spoil a store of many keys. Overwriting pages and cutting the file are separate
// steps, and an entry may use either.
struct Damage {
    const char* name;
    int keys;
    std::vector<std::uint32_t> pages; // overwritten with noise (1 is the first)
    // The page is then not counted as damaged, because what follows those bytes is untouched.
    std::uint32_t headerBytes;        // when set: only the first bytes of page 1 are overwritten
    double keepFraction;              // when below 1: the file is cut to this part of its size
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// Four digits give keys of equal length, so none is the beginning of another: 7 becomes k0007.
std::string keyOf(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "k%04d", i);
    return buf;
}
// Long values fill many pages, and the number at the end makes each one different. 27 gives 200
// times b and then 27, 202 bytes in all; 400 keys thus need more than 80,000 bytes.
std::string valueOf(int i) { return std::string(200, char('a' + i % 26)) + std::to_string(i); }

class SalvageTest : public StoreFixture, public ::testing::WithParamInterface<Damage> {};

// Fills a store, spoils the file, and opens it through Prefs, which has to salvage it. What must
// come back is worked out separately from the bytes as they were before the damage, so the test
// does not depend on how the salvage finds its rows.
TEST_P(SalvageTest, EveryKeyOnAnIntactPageComesBackAndTheDamagedFileIsKept) {
    const Damage& d = GetParam();
    Prefs::open(dir);
    ASSERT_TRUE(Prefs::SetInt("first", 1)); // the table exists
    Prefs::close();
    {
        // The rows are written with SQLite directly, in one transaction, which is far quicker than
        // thousands of separate saves. Type 3 is the one GetString accepts when the values are
        // read back.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO prefs (key, type, value) VALUES (?1, 3, ?2)", -1, &s, nullptr);
        for (int i = 0; i < d.keys; ++i) {
            const std::string k = keyOf(i), v = valueOf(i);
            // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
            sqlite3_bind_text(s, 1, k.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 2, v.c_str(), -1, SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
            sqlite3_reset(s);
        }
        // The statement must be finalized first: sqlite3_close refuses while one is open, and the
        // log would stay out of the main file.
        sqlite3_finalize(s);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db); // checkpoints the log into the main file
    }
    const std::string intact = readFile(file);
    const std::uint32_t pages = std::uint32_t(intact.size() / kPage);
    // SQLite numbers pages from 1, so the list has one spare entry at 0.
    std::vector<bool> damaged(pages + 1, false);
    {
        std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
        for (std::uint32_t p : d.pages) {
            ASSERT_LE(p, pages);
            damaged[p] = d.headerBytes == 0;
            // Page 10, for example, begins at 9 * 4096 = 36864.
            io.seekp(std::streamoff(p - 1) * kPage);
            const std::uint32_t n = d.headerBytes ? d.headerBytes : kPage;
            for (std::uint32_t i = 0; i < n; ++i) io.put(char(0x5A ^ (i * 7)));
        }
    }
    if (d.keepFraction < 1.0) {
        // A 24-page file cut to 0.95 keeps 22 whole pages and 1000 bytes of the next, 91112 bytes
        // in all. Page 23, being incomplete, counts as damaged along with page 24.
        const auto kept = std::uint32_t(pages * d.keepFraction);
        fs::resize_file(file, std::uintmax_t(kept) * kPage + 1000); // cut inside a page
        for (std::uint32_t p = kept + 1; p <= pages; ++p) damaged[p] = true;
    }
    // Where each key's cell is: the page holding its key, its type (3, one byte) and value.
    auto onIntactPage = [&](int i) {
        // The three columns lie one after the other in a row's record. For key 27 that makes 5 + 1
        // + 202 = 208 bytes, far below a page, so the row stays in one piece.
        const std::string cell = keyOf(i) + '\x03' + valueOf(i);
        // The key's text alone may occur in other places too, so the search goes on until the
        // complete row is found on a page that was spared. It runs over the bytes from before the
        // damage.
        for (std::size_t at = intact.find(keyOf(i)); at != std::string::npos; at = intact.find(keyOf(i), at + 1)) {
            const auto p = std::uint32_t(at / kPage) + 1;
            if (!damaged[p] && intact.compare(at, cell.size(), cell) == 0) return true;
        }
        return false;
    };
    const std::string damagedBytes = readFile(file);

    // Opening is what detects the damage, moves the file aside and builds the new store.
    Prefs::open(dir);
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), damagedBytes);
    EXPECT_EQ(Prefs::storeFile(), file);
    Prefs::close();
    Prefs::open(dir); // the salvaged values are in the new file, not only in memory
    int expected = 0, lost = 0;
    for (int i = 0; i < d.keys; ++i) {
        // No stored value can be "-", so it marks a key that did not come back.
        const std::string v = Prefs::GetString(keyOf(i), "-");
        if (v != "-") {
            // Applies to keys on damaged pages too: they may be missing, but must not return with
            // a wrong value.
            EXPECT_EQ(v, valueOf(i)) << keyOf(i);
        }
        if (!onIntactPage(i)) continue;
        ++expected;
        if (v == "-") ++lost;
    }
    // Without this, damage that spared no key at all would let the next check pass with nothing
    // tested.
    EXPECT_GT(expected, 0);
    EXPECT_EQ(lost, 0) << "of " << expected << " keys on intact pages";
    EXPECT_TRUE(Prefs::SetInt("after", 1));
    // The rebuilt store must take new writes and must not itself have been judged damaged on the
    // second open.
    EXPECT_EQ(asideFiles().size(), 1u);
}

// Twelve rows of about 208 bytes fit one page, while 3000 need more than 150, so pages 40 and 80
// exist and interior pages lead to the rows. The 16 bytes in the header case are the text by which
// SQLite recognises its files; everything behind them is whole.
INSTANTIATE_TEST_SUITE_P(Prefs, SalvageTest,
                         ::testing::Values(Damage{"OneLeafPage", 400, {10}, 0, 1.0}, Damage{"TruncatedFile", 400, {}, 0, 0.95},
                                           // Page 1 holds the file header and the schema; page 2 the keys.
                                           Damage{"TwoPageStoreWithItsHeaderDamaged", 12, {1}, 16, 1.0},
                                           Damage{"TwoPageStoreWithPageOneDamaged", 12, {1}, 0, 1.0},
                                           Damage{"ManyKeysWithPageOneDamaged", 3000, {1}, 0, 1.0},
                                           Damage{"ManyKeysWithTheRootDamaged", 3000, {2}, 0, 1.0},
                                           Damage{"ManyKeysCutInHalf", 3000, {}, 0, 0.5},
                                           Damage{"ManyKeysWithTwoLeafPagesDamaged", 3000, {40, 80}, 0, 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFixture, SalvagedStoreLeftBesideAMissingOneIsTakenUp) {
    // What a kill between moving the damaged file aside and renaming the salvaged one leaves.
    Prefs::open(dir);
    ASSERT_TRUE(Prefs::SetInt("coins", 70));
    Prefs::close();
    fs::path salvaged = file;
    // Builds the name by hand, so it must match the one Prefs gives a salvaged store that is not
    // yet in place.
    salvaged += ".salvage";
    fs::rename(file, salvaged);
    Prefs::open(dir);
    EXPECT_EQ(Prefs::GetInt("coins"), 70);
    // The file is renamed into place, not copied, so a later start finds nothing left to take up.
    EXPECT_FALSE(fs::exists(salvaged));
}

// Page 2 is spoiled, and then the folder refuses the move aside. The store must leave the damaged
// file alone, hold the session's values in memory and try the replacement again once a write finds
// the folder usable.
TEST_F(StoreFixture, DamagedStoreThatCannotBeReplacedStaysInPlace) {
    Prefs::open(dir);
    ASSERT_TRUE(Prefs::SetInt("coins", 100));
    Prefs::close();
    {
        std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
        io.seekp(4096);
        for (int i = 0; i < 4096; ++i) io.put(char(0xA5 ^ i));
    }
    const std::string damaged = readFile(file);
    fault(StorageFault::ReadOnlyFolder);
    Prefs::open(dir);
    EXPECT_FALSE(Prefs::SetInt("coins", 5));
    EXPECT_EQ(Prefs::GetInt("coins"), 5);
    fault(StorageFault::None);
    // Nothing has touched the store since the fault ended, so these bytes are what the read-only
    // phase left behind.
    EXPECT_EQ(readFile(file), damaged) << "left as it was while the folder was read-only";
    // This one write moves the damaged file aside, creates the new store and saves the waiting
    // coins with it.
    EXPECT_TRUE(Prefs::SetInt("level", 1)) << "replaced now that the folder can be written";
    EXPECT_EQ(asideFiles().size(), 1u);
    Prefs::close();
    Prefs::open(dir);
    // The session's 5 has to win over the old 100, even if that could still be read from the
    // damaged file.
    EXPECT_EQ(Prefs::GetInt("coins"), 5);
    EXPECT_EQ(Prefs::GetInt("level"), 1);
}

} // namespace
