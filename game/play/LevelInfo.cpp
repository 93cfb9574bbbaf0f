#include "game/play/LevelInfo.h"

#include "game/play/GameManager.h"
#include "game/zombies/ZombieBehavior.h"
#include "game/zombies/ZombieCreate.h"

GS_REGISTER_STRUCT(LevelData)
GS_REGISTER_COMPONENT(LevelInfo)

void LevelData::Reflect(gs::TypeBuilder<LevelData>& t) {
    t.field("mg_ZombieObj", &LevelData::mg_ZombieObj)
        .field("mlist_Zombies", &LevelData::mlist_Zombies)
        .field("mlist_Crt", &LevelData::mlist_Crt)
        .field("mt_PlayerPos", &LevelData::mt_PlayerPos)
        .field("mt_AttackObj", &LevelData::mt_AttackObj);
}

void LevelInfo::Reflect(gs::TypeBuilder<LevelInfo>& t) {
    t.field("m_LevelTargets", &LevelInfo::m_LevelTargets)
        .field("mb_Movable", &LevelInfo::mb_Movable)
        .field("mb_PosSwitch", &LevelInfo::mb_PosSwitch)
        .field("mi_CurrentWave", &LevelInfo::mi_CurrentWave)
        .field("mi_Totaltargets", &LevelInfo::mi_Totaltargets)
        .field("mi_DoneCount", &LevelInfo::mi_DoneCount)
        .field("_isinSlowMotion", &LevelInfo::_isinSlowMotion)
        .field("_isAlerted", &LevelInfo::_isAlerted)
        .method("Set_AlertEnimies", &LevelInfo::Set_AlertEnimies)
        .method("Check_LC", &LevelInfo::Check_LC)
        .method("Enable_SlowMotion", &LevelInfo::Enable_SlowMotion)
        .method("Set_CurrectWave", &LevelInfo::Set_CurrectWave)
        .method("Disable_PreviousWave", &LevelInfo::Disable_PreviousWave)
        .method("Set_PlayerPos", &LevelInfo::Set_PlayerPos)
        .method("Disable_SlowMotion", &LevelInfo::Disable_SlowMotion);
}

void LevelInfo::Start() {}
void LevelInfo::Set_AlertEnimies() {}
void LevelInfo::Check_LC() {}
void LevelInfo::Enable_SlowMotion() {}
void LevelInfo::Set_CurrectWave() {}
void LevelInfo::Disable_PreviousWave() {}
void LevelInfo::Set_PlayerPos() {}
void LevelInfo::Disable_SlowMotion() {}
LevelData* LevelInfo::CurrentWave() {
    if (mi_CurrentWave < 0 || mi_CurrentWave >= int(m_LevelTargets.size())) return nullptr;
    return &m_LevelTargets[mi_CurrentWave];
}
void LevelInfo::RemoveFromCurrentWave(ZombieBehavior*) {}
bool LevelInfo::CanStartSlowMotion() { return false; }
LevelInfo* LevelInfo::Active() { return GameManager::_instance ? GameManager::_instance->scr_LevelInfo.get() : nullptr; }
