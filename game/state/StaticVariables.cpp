#include "game/state/StaticVariables.h"

#include <limits>

#include "platform/core/StaticClasses.h"

#include "platform/store/Prefs.h"
#include "shell/SoundManager.h"

namespace {

using Property = StaticVariables::PersistentProperty;
using Type = Property::Type;

// Keys are matched character for character, the missing "A" on some included: a key spelt
// differently reads as a fresh default and silently drops that part of the player's progress.
enum Index : std::size_t {
    // Each enumerator is the position of its row in kProperties, so both lists must change
    // together. SlowMotionCount is 8 and must find the slow-motion row at index 8; a row out of
    // place still compiles but makes accessors use another setting's key.
    TotalCoins,
    TotalGold,
    SoundStatus,
    SelectedWeapon,
    CurrentLevel,
    UnlockedLevels,
    UnlockedWeapons,
    AutoShootIndex,
    SlowMotionCount,
    GranedeCount,
    HealthCount,
    Rank,
    // Stays last, as it sizes the table. An enumerator added without a row would leave a final row
    // with an empty name and key.
    Count
};

// Only the default that matches the row's type is used; the other is filler. The table is a
// compile-time constant, so it is ready for any static initialiser.
constexpr Property kProperties[Count] = {
    {"_iTotalCoins", "TotalCoinsA", Type::Int, 0, {}},
    {"_iTotalGold", "TotalGold", Type::Int, 0, {}},
    {"iSoundStatus", "SC_Sound", Type::Int, 1, {}},
    {"_iSelectedWeapon", "SelectedGun_AssaultA", Type::Int, 1, {}},
    {"_iCurrentLevel", "SelectedLevelA", Type::Int, 1, {}},
    {"m_iUnlockedLevels", "UnlockedLevelsA", Type::Int, 1, {}},
    {"strUnlockedWeapons", "strUnlockedWeapons", Type::String, 0, "10000000000000000000"},
    {"AutoShoot", "autoshoot", Type::Int, 0, {}},
    {"_iSlowMotionCount", "SlowMotionCountA", Type::Int, 1, {}},
    {"_iGranedeCount", "GranedeCountA", Type::Int, 3, {}},
    {"_iHealthCount", "HealthCount", Type::Int, 3, {}},
    {"_iRank", "Rank", Type::Int, 10, {}},
};

// For Int rows only; the unlocked-weapons string goes through getString and setString.
int readInt(Index i) { return StaticVariables::getInt(kProperties[i]); }
void writeInt(Index i, int v) { StaticVariables::setInt(kProperties[i], v); }

} // namespace

std::span<const Property> StaticVariables::persistentProperties() { return kProperties; }

// Matches the name in code, not the store key, and is case-sensitive: "AutoShoot" is found,
// "autoshoot" is not. Returns null when nothing matches; otherwise the pointer stays valid for the
// whole run.
const Property* StaticVariables::findProperty(std::string_view name) {
    for (const Property& p : kProperties)
        if (p.name == name) return &p;
    return nullptr;
}

// These four do not check the row's type, so the caller must pick the pair that fits it.
int StaticVariables::getInt(const Property& p) { return gs::Prefs::GetInt(p.key, p.intDefault); }
void StaticVariables::setInt(const Property& p, int v) { gs::Prefs::SetInt(p.key, v); }
std::string StaticVariables::getString(const Property& p) { return gs::Prefs::GetString(p.key, p.stringDefault); }
void StaticVariables::setString(const Property& p, std::string_view v) { gs::Prefs::SetString(p.key, v); }

int StaticVariables::SaturatingAdd(int count, int amount) {
    int sum = 0;
    if (!__builtin_add_overflow(count, amount, &sum)) return sum;
    return amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

int StaticVariables::_iTotalCoins() { return readInt(TotalCoins); }
void StaticVariables::_iTotalCoins(int v) { writeInt(TotalCoins, v); }
int StaticVariables::_iTotalGold() { return readInt(TotalGold); }
void StaticVariables::_iTotalGold(int v) { writeInt(TotalGold, v); }
int StaticVariables::iSoundStatus() { return readInt(SoundStatus); }
// The settings page stores the sound switch as 1 (on) or 0 (off). Only a stored 1 means sound
// on: anything else the store may hold is silence. The sound manager asks when it wakes.
[[maybe_unused]] const bool kSoundSwitchHandedIn = (
    SoundManager::soundSwitchOn = [] { return StaticVariables::iSoundStatus() == 1; }, true);
void StaticVariables::iSoundStatus(int v) { writeInt(SoundStatus, v); }
int StaticVariables::_iSelectedWeapon() { return readInt(SelectedWeapon); }
void StaticVariables::_iSelectedWeapon(int v) { writeInt(SelectedWeapon, v); }
int StaticVariables::_iCurrentLevel() { return readInt(CurrentLevel); }
void StaticVariables::_iCurrentLevel(int v) { writeInt(CurrentLevel, v); }
int StaticVariables::m_iUnlockedLevels() { return readInt(UnlockedLevels); }
void StaticVariables::m_iUnlockedLevels(int v) { writeInt(UnlockedLevels, v); }
std::string StaticVariables::strUnlockedWeapons() { return getString(kProperties[UnlockedWeapons]); }
void StaticVariables::strUnlockedWeapons(std::string_view v) { setString(kProperties[UnlockedWeapons], v); }
int StaticVariables::AutoShoot() { return readInt(AutoShootIndex); }
void StaticVariables::AutoShoot(int v) { writeInt(AutoShootIndex, v); }
int StaticVariables::_iSlowMotionCount() { return readInt(SlowMotionCount); }
void StaticVariables::_iSlowMotionCount(int v) { writeInt(SlowMotionCount, v); }
int StaticVariables::_iGranedeCount() { return readInt(GranedeCount); }
void StaticVariables::_iGranedeCount(int v) { writeInt(GranedeCount, v); }
int StaticVariables::_iHealthCount() { return readInt(HealthCount); }
void StaticVariables::_iHealthCount(int v) { writeInt(HealthCount, v); }
int StaticVariables::_iRank() { return readInt(Rank); }
void StaticVariables::_iRank(int v) { writeInt(Rank, v); }

void StaticVariables::registerConsole() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::string cls = "StaticVariables";
    for (const PersistentProperty& p : persistentProperties()) {
        const PersistentProperty* prop = &p;
        if (p.type == PersistentProperty::Type::Int)
            gs::StaticClasses::property<int>(
                cls, std::string(p.name), [prop] { return getInt(*prop); }, [prop](const int& v) { setInt(*prop, v); });
        else
            gs::StaticClasses::property<std::string>(
                cls, std::string(p.name), [prop] { return getString(*prop); },
                [prop](const std::string& v) { setString(*prop, v); });
    }
    gs::StaticClasses::field(cls, "m_GameMode", &m_GameMode);
    gs::StaticClasses::field(cls, "_sSceneToLoad", &_sSceneToLoad);
    gs::StaticClasses::field(cls, "mi_TotalLevels", &mi_TotalLevels);
    gs::StaticClasses::field(cls, "_iEnablePageID", &_iEnablePageID);
    gs::StaticClasses::property<std::vector<int>>(
        cls, "_iGoldUnlockUpgrades", [] { return std::vector<int>(_iGoldUnlockUpgrades.begin(), _iGoldUnlockUpgrades.end()); },
        [](const std::vector<int>& v) {
            for (std::size_t i = 0; i < _iGoldUnlockUpgrades.size() && i < v.size(); ++i) _iGoldUnlockUpgrades[i] = v[i];
        });
}

namespace {
// The comma expression runs the registration during static initialisation and then yields true for
// the constant.
[[maybe_unused]] const bool consoleRegistered = (StaticVariables::registerConsole(), true);
}
