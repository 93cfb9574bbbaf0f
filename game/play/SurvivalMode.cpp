#include "game/play/SurvivalMode.h"

#include "game/zombies/ZombieBehavior.h"

GS_REGISTER_COMPONENT(SurvivalMode)

void SurvivalMode::Reflect(gs::TypeBuilder<SurvivalMode>& t) {
    t.field("_iZombieCount", &SurvivalMode::_iZombieCount)
        .field("mlist_Zombies", &SurvivalMode::mlist_Zombies)
        .field("survialZombiePosObj", &SurvivalMode::survialZombiePosObj)
        .field("ZombiePos", &SurvivalMode::ZombiePos)
        .field("_iKilledCount", &SurvivalMode::_iKilledCount)
        .method("Set_SurvivalModeProperties", &SurvivalMode::Set_SurvivalModeProperties)
        .method("Check_ZombieCount", &SurvivalMode::Check_ZombieCount);
}

void SurvivalMode::Awake() { _instance.reset(this); }
void SurvivalMode::Set_SurvivalModeProperties() {}
void SurvivalMode::Check_ZombieCount() {}
void SurvivalMode::RemoveZombie(ZombieBehavior*) {}
