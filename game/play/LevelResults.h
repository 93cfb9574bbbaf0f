#pragma once
// The rules of a finished level: what it pays in coins and gold, what it unlocks, and what the
// double-reward offer adds. The HUD's results pages show what these rules decide; nothing else
// computes a reward.

#include "game/state/StaticVariables.h"

struct LevelReward {
    int kills = 0;
    int headShots = 0;
    int levelReward = 0; // Career: the level's own pay
    int headshotReward = 0;
    int totalReward = 0; // the coins paid
    int gold = 0;
};

class LevelResults {
public:
    static constexpr int kCoinsPerLevel = 215; // times the Career level number
    static constexpr int kCoinsPerHeadShot = 100;
    static constexpr int kGoldPerHeadShot = 25;
    static constexpr int kCoinsPerKill = 50; // Bounty and Survival

    // Career pays the level number's worth plus the head shots; Bounty and Survival pay per kill
    // plus the head shots. Head shots always pay gold.
    static LevelReward Compute(StaticVariables::e_GameMode mode, int level, int kills, int headShots);

    // Stores the coins and gold of a reward.
    static void Pay(const LevelReward& r);

    // A completed Career level at the frontier opens the next one; replaying an older level
    // opens nothing, and the count never passes the last level.
    static void UnlockAfter(int level);

    // The double-reward offer: the total doubles and the doubled total is paid on top of what was
    // paid already (three times the first total in all). Gold is not doubled.
    static void Double(LevelReward& r);

    // Everything a results page does with the rules, in order: compute, unlock (Career), pay.
    static LevelReward Complete(StaticVariables::e_GameMode mode, int level, int kills, int headShots);
};
