#pragma once

#include "platform/core/Codec.h"
// The player's progress and the values that cross scene loads.
//
// Persistent properties read the settings store on every get and write it on every set: no copy
// is kept in memory, so nothing is ever lost by forgetting to save. A value never set reads as
// its default, and reading does not write the default. Nothing clamps or validates: a negative
// count is stored as it is, and callers check a count before they take from it.
//
// The static data members live for the process only and are never stored.

#include <array>
#include <span>
#include <string>
#include <string_view>

class StaticVariables {
public:
    enum class e_GameMode : int { Career = 0, Survival = 1, Bounty = 2 };

    // One persistent property: its name in code, its settings-store key, its type and default.
    struct PersistentProperty {
        enum class Type { Int, String };
        std::string_view name;
        std::string_view key;
        Type type;
        int intDefault;
        std::string_view stringDefault;
    };

    StaticVariables() = delete;

    static int _iTotalCoins();
    static void _iTotalCoins(int v);
    static int _iTotalGold();
    static void _iTotalGold(int v);
    static int iSoundStatus();
    static void iSoundStatus(int v);
    static int _iSelectedWeapon();
    static void _iSelectedWeapon(int v);
    static int _iCurrentLevel();
    static void _iCurrentLevel(int v);
    static int m_iUnlockedLevels();
    static void m_iUnlockedLevels(int v);
    static std::string strUnlockedWeapons();
    static void strUnlockedWeapons(std::string_view v);
    static int AutoShoot();
    static void AutoShoot(int v);
    static int _iSlowMotionCount();
    static void _iSlowMotionCount(int v);
    static int _iGranedeCount();
    static void _iGranedeCount(int v);
    static int _iHealthCount();
    static void _iHealthCount(int v);
    static int _iRank();
    static void _iRank(int v);

    inline static e_GameMode m_GameMode = e_GameMode::Career;
    inline static std::string _sSceneToLoad = "0_Menu";
    inline static int mi_TotalLevels = 20;
    inline static int _iEnablePageID = 100;
    inline static std::array<int, 6> _iGoldUnlockUpgrades = {4, 6, 9, 12, 17, 19};

    // A stored count plus an amount without wrapping: a sum beyond the largest int stops there,
    // one below the smallest stops there. Every payment and purchase adds through it; a purchase
    // whose count would not grow takes nothing (`SaturatingAdd(count, 1) == count`).
    static int SaturatingAdd(int count, int amount);

    // Every persistent property, in declaration order; the accessors above read this same table,
    // so listing it shows exactly what they do.
    static std::span<const PersistentProperty> persistentProperties();
    static const PersistentProperty* findProperty(std::string_view name);

    // Generic access by table entry (for the console): the same store calls the accessors make.
    static int getInt(const PersistentProperty& p);
    static void setInt(const PersistentProperty& p, int v);
    static std::string getString(const PersistentProperty& p);
    static void setString(const PersistentProperty& p, std::string_view v);

    static void registerConsole();
};

GS_ENUM_NAMES(StaticVariables::e_GameMode, {"Career", 0}, {"Survival", 1}, {"Bounty", 2})
