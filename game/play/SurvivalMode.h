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
    int _iKilledCount = 0;

    void Awake() override;

    void Set_SurvivalModeProperties();
    void Check_ZombieCount();
    // Takes a dead zombie out of the batch (no-op when it is not there).
    void RemoveZombie(ZombieBehavior* zombie);
};
