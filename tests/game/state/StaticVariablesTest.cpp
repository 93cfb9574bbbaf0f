/*
 * Checks that the StaticVariables accessors read and write the settings store directly, under
 * exact keys and with fixed defaults. One table of name, key, default and accessor pair drives the
 * tests, so a new integer property needs one more row there. The FreshStore fixture gives each
 * test an empty store, and restart() reopens it to show what was really saved. The last test
 * covers plain static fields and needs no store.
 */
#include "game/state/StaticVariables.h"

#include <gtest/gtest.h>

#include <vector>

#include "StoreFixture.h"

namespace {

struct IntProperty {
    const char* name;
    const char* key;
    int def;
    int (*get)();
    void (*set)(int);
};

// The one name serves twice: #name makes the text used for lookups and messages, and the lambdas
// call the accessor of that name. They capture nothing, which is what lets them convert to plain
// function pointers.
#define INT_PROPERTY(name, key, def)                                                                                             \
    IntProperty {                                                                                                                \
#name, key, def, [] { return StaticVariables::name(); }, [](int v) { StaticVariables::name(v); }                         \
    }

const std::vector<IntProperty> kIntProperties = {
    INT_PROPERTY(_iTotalCoins, "TotalCoinsA", 0),
    INT_PROPERTY(_iTotalGold, "TotalGold", 0),
    INT_PROPERTY(iSoundStatus, "SC_Sound", 1),
    INT_PROPERTY(_iSelectedWeapon, "SelectedGun_AssaultA", 1),
    INT_PROPERTY(_iCurrentLevel, "SelectedLevelA", 1),
    INT_PROPERTY(m_iUnlockedLevels, "UnlockedLevelsA", 1),
    INT_PROPERTY(AutoShoot, "autoshoot", 0),
    INT_PROPERTY(_iSlowMotionCount, "SlowMotionCountA", 1),
    INT_PROPERTY(_iGranedeCount, "GranedeCountA", 3),
    INT_PROPERTY(_iHealthCount, "HealthCount", 3),
    INT_PROPERTY(_iRank, "Rank", 10),
};

using StaticVariablesTest = FreshStore;

TEST_F(StaticVariablesTest, FreshInstallReadsEveryDefaultAndWritesNothing) {
    for (const auto& p : kIntProperties) EXPECT_EQ(p.get(), p.def) << p.name;
    EXPECT_EQ(StaticVariables::strUnlockedWeapons(), "10000000000000000000");

    // Reopening after the reads shows that falling back to a default does not save it.
    restart();
    for (const auto& p : kIntProperties) EXPECT_FALSE(gs::Prefs::HasKey(p.key)) << p.name;
    EXPECT_FALSE(gs::Prefs::HasKey("strUnlockedWeapons"));
}

TEST_F(StaticVariablesTest, SetsGoToTheirKeyUnchangedAndSurviveARestart) {
    // Counting down from -5 gives every property a different value, so two accessors sharing a key
    // would be caught.
    int value = -5; // negative counts included: nothing clamps them
    for (const auto& p : kIntProperties) p.set(value--);
    StaticVariables::strUnlockedWeapons("11010000000000000001");

    restart();
    value = -5;
    for (const auto& p : kIntProperties) {
        EXPECT_EQ(p.get(), value) << p.name;
        // The fallback 999 is never among the values written, so a missing key cannot pass for a
        // stored one.
        EXPECT_EQ(gs::Prefs::GetInt(p.key, 999), value) << p.name; // stored under the exact key
        --value;
    }
    EXPECT_EQ(StaticVariables::strUnlockedWeapons(), "11010000000000000001");
    EXPECT_EQ(gs::Prefs::GetString("strUnlockedWeapons"), "11010000000000000001");

    // No copy is kept: a change made behind the accessors' back shows at the next get.
    gs::Prefs::SetInt("TotalCoinsA", 77);
    EXPECT_EQ(StaticVariables::_iTotalCoins(), 77);
}

TEST_F(StaticVariablesTest, PropertyTableMatchesTheAccessors) {
    const auto table = StaticVariables::persistentProperties();
    // The extra entry is strUnlockedWeapons, the one string among the persistent properties.
    ASSERT_EQ(table.size(), kIntProperties.size() + 1);
    for (const auto& p : kIntProperties) {
        const auto* entry = StaticVariables::findProperty(p.name);
        ASSERT_NE(entry, nullptr) << p.name;
        EXPECT_EQ(entry->key, p.key);
        EXPECT_EQ(entry->type, StaticVariables::PersistentProperty::Type::Int);
        // The default must be read before the write below. Since earlier rows already hold 1234,
        // an entry pointing at another row's key would fail here.
        EXPECT_EQ(StaticVariables::getInt(*entry), p.def);
        StaticVariables::setInt(*entry, 1234);
        EXPECT_EQ(p.get(), 1234) << p.name;
    }
    const auto* weapons = StaticVariables::findProperty("strUnlockedWeapons");
    ASSERT_NE(weapons, nullptr);
    EXPECT_EQ(weapons->type, StaticVariables::PersistentProperty::Type::String);
    EXPECT_EQ(StaticVariables::getString(*weapons), "10000000000000000000");
    EXPECT_EQ(StaticVariables::findProperty("_sSceneToLoad"), nullptr); // never stored
}

// These fields last as long as the process, so a test that changes one has to put it back, or this
// one depends on the order of the run.
TEST(StaticVariablesFields, StartWithTheirProgramStartValues) {
    EXPECT_EQ(StaticVariables::m_GameMode, StaticVariables::e_GameMode::Career);
    // The numbers are pinned as well as the names, so reordering the enum fails here.
    EXPECT_EQ(int(StaticVariables::e_GameMode::Survival), 1);
    EXPECT_EQ(int(StaticVariables::e_GameMode::Bounty), 2);
    EXPECT_EQ(StaticVariables::_sSceneToLoad, "0_Menu");
    EXPECT_EQ(StaticVariables::mi_TotalLevels, 20);
    EXPECT_EQ(StaticVariables::_iEnablePageID, 100); // above 10: the menu opens on the title page
    EXPECT_EQ(StaticVariables::_iGoldUnlockUpgrades, (std::array<int, 6>{4, 6, 9, 12, 17, 19}));
}

} // namespace
