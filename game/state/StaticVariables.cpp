#include "game/state/StaticVariables.h"

#include "platform/store/Prefs.h"

namespace {

using Property = StaticVariables::PersistentProperty;
using Type = Property::Type;

// Keys are matched character for character, the missing "A" on some included: a key spelt
// differently reads as a fresh default and silently drops that part of the player's progress.
enum Index : std::size_t {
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
    Count
};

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

int readInt(Index i) { return StaticVariables::getInt(kProperties[i]); }
void writeInt(Index i, int v) { StaticVariables::setInt(kProperties[i], v); }

} // namespace

std::span<const Property> StaticVariables::persistentProperties() { return kProperties; }

const Property* StaticVariables::findProperty(std::string_view name) {
    for (const Property& p : kProperties)
        if (p.name == name) return &p;
    return nullptr;
}

int StaticVariables::getInt(const Property& p) { return gs::Prefs::GetInt(p.key, p.intDefault); }
void StaticVariables::setInt(const Property& p, int v) { gs::Prefs::SetInt(p.key, v); }
std::string StaticVariables::getString(const Property& p) { return gs::Prefs::GetString(p.key, p.stringDefault); }
void StaticVariables::setString(const Property& p, std::string_view v) { gs::Prefs::SetString(p.key, v); }

int StaticVariables::_iTotalCoins() { return readInt(TotalCoins); }
void StaticVariables::_iTotalCoins(int v) { writeInt(TotalCoins, v); }
int StaticVariables::_iTotalGold() { return readInt(TotalGold); }
void StaticVariables::_iTotalGold(int v) { writeInt(TotalGold, v); }
int StaticVariables::iSoundStatus() { return readInt(SoundStatus); }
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
    // Left empty on purpose: the automation console's reflection registry is not in place yet.
    // When it is, register "StaticVariables" here as a static class whose fields are the entries
    // of persistentProperties() (read and written through getInt/setInt/getString/setString) plus
    // the static data members above.
}
