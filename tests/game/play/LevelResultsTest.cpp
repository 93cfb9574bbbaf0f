// The results rules on their own: what each kind of level pays, what it unlocks, and what the
// double-reward offer adds, on a fresh settings store.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>

#include "game/play/LevelResults.h"
#include "game/state/StaticVariables.h"
#include "platform/store/Prefs.h"
#include "tests/support/ScratchStore.h"

namespace {

using Mode = StaticVariables::e_GameMode;

// Checks the reward arithmetic and the progress rules without loading a scene. Compute is checked
// for the figures it returns, while Complete and Double are checked through the stored coins, gold
// and unlocked level that they change. The fixture opens the store before each test and closes it
// afterwards, so the balances and unlocks a test writes go through that store.
class LevelResultsTest : public ::testing::Test {
protected:
    void SetUp() override { store.open("results", ScratchStore::DataDir::Keep); }
    void TearDown() override { store.close(); }
    ScratchStore store;
};

TEST_F(LevelResultsTest, EachModePaysItsFormula) {
    struct Case {
        const char* name;
        Mode mode;
        int level, kills, headShots;
        // The total is not always the sum of the two rewards before it: pay for kills outside
        // Career shows up only in the total.
        int levelReward, headshotReward, total, gold;
    };
    // Career pays 215 coins a level, so level 7 gives 1505, and 3 head shots add 300 coins and 75
    // gold. Bounty pays 50 a kill: 9 kills make 450, plus 200 for 2 head shots, 650 in all.
    const Case cases[] = {
        {"career level 7, 3 head shots", Mode::Career, 7, 12, 3, 1505, 300, 1805, 75},
        {"career pays the level, not the kills", Mode::Career, 3, 40, 0, 645, 0, 645, 0},
        {"bounty: 9 kills, 2 head shots", Mode::Bounty, 1, 9, 2, 0, 200, 650, 50},
        {"survival: 40 kills", Mode::Survival, 1, 40, 0, 0, 0, 2000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelReward r = LevelResults::Compute(c.mode, c.level, c.kills, c.headShots);
        EXPECT_EQ(r.levelReward, c.levelReward);
        EXPECT_EQ(r.headshotReward, c.headshotReward);
        EXPECT_EQ(r.totalReward, c.total);
        EXPECT_EQ(r.gold, c.gold);
    }
}

TEST_F(LevelResultsTest, OnlyACareerLevelAtTheFrontierUnlocksAndNeverPastTheLast) {
    struct Case {
        const char* name;
        Mode mode;
        int level, unlockedBefore, unlockedAfter;
    };
    // The bounty row uses the same level and unlock count as the frontier row, so only the mode
    // can account for the different result.
    const Case cases[] = {
        {"frontier", Mode::Career, 7, 7, 8},
        {"replay", Mode::Career, 3, 7, 7},
        {"the last level", Mode::Career, 20, 20, 20},
        {"bounty unlocks nothing", Mode::Bounty, 7, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, since the cases share one store and the frontier case leaves 8
        // behind.
        StaticVariables::m_iUnlockedLevels(c.unlockedBefore);
        LevelResults::Complete(c.mode, c.level, 5, 0);
        EXPECT_EQ(StaticVariables::m_iUnlockedLevels(), c.unlockedAfter);
    }
}

TEST_F(LevelResultsTest, CompletionPaysOnceAndTheDoubleOfferPaysTheDoubledTotalOnTop) {
    // Payments are measured as differences from these balances, so the test does not depend on
    // what a new store starts with.
    const int coins0 = StaticVariables::_iTotalCoins(), gold0 = StaticVariables::_iTotalGold();
    StaticVariables::m_iUnlockedLevels(7);
    LevelReward r = LevelResults::Complete(Mode::Career, 7, 12, 3);
    EXPECT_EQ(StaticVariables::_iTotalCoins() - coins0, 1805);
    EXPECT_EQ(StaticVariables::_iTotalGold() - gold0, 75);
    // Double changes the reward in place and pays the new total: 1805 becomes 3610, which on top
    // of the first 1805 makes 5415.
    LevelResults::Double(r);
    EXPECT_EQ(r.totalReward, 3610);
    EXPECT_EQ(StaticVariables::_iTotalCoins() - coins0, 3 * 1805);
    EXPECT_EQ(StaticVariables::_iTotalGold() - gold0, 75) << "gold is not doubled";
}

// Coins and gold near the largest int stop there: a wrapped sum would turn a rich player's
// purse negative.
TEST_F(LevelResultsTest, PaymentsNearTheLimitStopAtTheLargestCount) {
    constexpr int kMax = std::numeric_limits<int>::max();
    StaticVariables::_iTotalCoins(kMax - 100);
    StaticVariables::_iTotalGold(kMax - 10);
    // Pays 4300 + 500 coins and 125 gold, more than the 100 and 10 left below the limit.
    LevelReward r = LevelResults::Complete(StaticVariables::e_GameMode::Career, 20, 5, 5);
    EXPECT_EQ(StaticVariables::_iTotalCoins(), kMax);
    EXPECT_EQ(StaticVariables::_iTotalGold(), kMax);
    // With an empty purse the payment itself fits, so this part tests the limit on the doubling.
    StaticVariables::_iTotalCoins(0);
    r.totalReward = kMax - 1;
    LevelResults::Double(r);
    EXPECT_EQ(r.totalReward, kMax);
    EXPECT_EQ(StaticVariables::_iTotalCoins(), kMax);
}

} // namespace
