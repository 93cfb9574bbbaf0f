/*
 * Turns the kills and head shots of a finished level into coins, gold and the unlocked level
 * count, all kept in StaticVariables. Complete runs the whole sequence, and Double works on a
 * reward that has already been paid.
 */
#include "game/play/LevelResults.h"

LevelReward LevelResults::Compute(StaticVariables::e_GameMode mode, int level, int kills, int headShots) {
    LevelReward r;
    r.kills = kills;
    r.headShots = headShots;
    r.headshotReward = headShots * kCoinsPerHeadShot;
    r.gold = headShots * kGoldPerHeadShot;
    // Career level 3 with 4 head shots pays 645 + 400 = 1045 coins; 10 kills with 4 head shots in
    // another mode pay 500 + 400 = 900. Both give 100 gold.
    if (mode == StaticVariables::e_GameMode::Career) {
        r.levelReward = level * kCoinsPerLevel;
        r.totalReward = r.levelReward + r.headshotReward;
    } else {
        r.totalReward = kills * kCoinsPerKill + r.headshotReward;
    }
    return r;
}

void LevelResults::Pay(const LevelReward& r) {
    StaticVariables::_iTotalCoins(StaticVariables::SaturatingAdd(StaticVariables::_iTotalCoins(), r.totalReward));
    StaticVariables::_iTotalGold(StaticVariables::SaturatingAdd(StaticVariables::_iTotalGold(), r.gold));
}

void LevelResults::UnlockAfter(int level) {
    int unlocked = StaticVariables::m_iUnlockedLevels();
    // Opens one level at most: with 5 unlocked, finishing 5 gives 6.
    if (level >= unlocked && unlocked < StaticVariables::mi_TotalLevels) StaticVariables::m_iUnlockedLevels(unlocked + 1);
}

// Changes the caller's reward in place, so a second call would double and pay again.
void LevelResults::Double(LevelReward& r) {
    r.totalReward = StaticVariables::SaturatingAdd(r.totalReward, r.totalReward);
    StaticVariables::_iTotalCoins(StaticVariables::SaturatingAdd(StaticVariables::_iTotalCoins(), r.totalReward));
}

LevelReward LevelResults::Complete(StaticVariables::e_GameMode mode, int level, int kills, int headShots) {
    LevelReward r = Compute(mode, level, kills, headShots);
    if (mode == StaticVariables::e_GameMode::Career) UnlockAfter(level);
    Pay(r);
    return r;
}
