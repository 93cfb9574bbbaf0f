#pragma once
// One Career or Bounty level: an ordered list of waves, only one of which is alive at a time.
// Counts kills against the level's target, alerts a whole wave at its first shot and runs the
// slow-motion consumable on the wave's zombies.

#include <vector>

#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

class ZombieBehavior;
class ZombieCreate;

// One wave.
struct LevelData {
    GS_STRUCT(LevelData)
    // Every child is a zombie placement; the placement's first child is the zombie it made.
    // The root's parent is the object switched on and off with the wave.
    gs::Ref<gs::GameObject> mg_ZombieObj;
    std::vector<gs::Ref<ZombieBehavior>> mlist_Zombies;
    std::vector<gs::Ref<ZombieCreate>> mlist_Crt;
    gs::Ref<gs::Transform> mt_PlayerPos;
    gs::Ref<gs::Transform> mt_AttackObj;
};

class LevelInfo : public gs::Behaviour {
    GS_COMPONENT(LevelInfo, gs::Behaviour)
public:
    std::vector<LevelData> m_LevelTargets;
    bool mb_Movable = false;
    bool mb_PosSwitch = false;
    int mi_CurrentWave = 0;
    int mi_Totaltargets = 0;
    int mi_DoneCount = 0;
    bool _isinSlowMotion = false;
    bool _isAlerted = false;

    void Start() override;

    void Set_AlertEnimies();
    void Check_LC();
    void Enable_SlowMotion();
    void Set_CurrectWave();
    void Disable_PreviousWave();
    void Set_PlayerPos();
    void Disable_SlowMotion();

    // The wave in play, or null once the index has moved past the last wave.
    LevelData* CurrentWave();
    // One zombie killed: the level's count, the only one the HUD's counters and every results
    // page read. In Survival the run ends with the player's death: a kill after it (the gun still
    // firing in the dead player's hand, a grenade still rolling) no longer counts, or the HUD's
    // counter would run past the figure the results page has already shown and paid.
    void CountKill();
    // Takes a dead zombie out of the current wave's list (no-op when it is not there).
    void RemoveFromCurrentWave(ZombieBehavior* zombie);
    // Whether slow motion would start now: not running, and the current wave has a living zombie.
    bool CanStartSlowMotion();

    // The level of the running play scene (GameManager.scr_LevelInfo), or null.
    static LevelInfo* Active();

private:
    bool waveRunning_ = false;
};
