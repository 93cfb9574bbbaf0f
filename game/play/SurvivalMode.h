#pragma once
// Survival: batches of alerted zombies on distinct random spawn points, without end.

#include <vector>

#include "platform/core/Reflection.h"

class ZombieBehavior;

class SurvivalMode : public gs::Behaviour {
    GS_COMPONENT(SurvivalMode, gs::Behaviour)
public:
    inline static gs::Ref<SurvivalMode> _instance;

    int _iZombieCount = 5;
    std::vector<gs::Ref<ZombieBehavior>> mlist_Zombies;
    gs::Ref<gs::GameObject> survialZombiePosObj;
    std::vector<gs::Ref<gs::GameObject>> ZombiePos;
    // The run's kills as the HUD shows them: a copy of the survival level's count
    // (LevelInfo::CountKill), never counted on its own.
    int _iKilledCount = 0;

    void Awake() override;
    void Start() override;

    void Set_SurvivalModeProperties();
    // A zombie of the batch died: the next batch once the last one is down.
    void Check_ZombieCount();
    // Writes the kill counter on the HUD ("KILLS : 3" in the player's language).
    void Show_KilledCount(int kills);
    // Takes a dead zombie out of the batch (no-op when it is not there).
    void RemoveZombie(ZombieBehavior* zombie);
};
