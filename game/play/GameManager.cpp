#include "game/play/GameManager.h"

#include "game/play/LevelInfo.h"

GS_REGISTER_COMPONENT(GameManager)

void GameManager::Reflect(gs::TypeBuilder<GameManager>& t) {
    t.field("m_GameState", &GameManager::m_GameState)
        .field("m_WeaponType", &GameManager::m_WeaponType)
        .field("scr_Shooter", &GameManager::scr_Shooter)
        .field("mg_PlayerIns", &GameManager::mg_PlayerIns)
        .field("scr_LevelInfo", &GameManager::scr_LevelInfo)
        .field("mg_Envi", &GameManager::mg_Envi)
        .field("mlist_Levels", &GameManager::mlist_Levels)
        .field("mlistPos", &GameManager::mlistPos)
        .field("mlist_BountyLevels", &GameManager::mlist_BountyLevels)
        .method("Call_ResumeGamePlay", &GameManager::Call_ResumeGamePlay)
        .method("PlayZombieIdleSound", &GameManager::PlayZombieIdleSound);
}

void GameManager::Awake() { _instance.reset(this); }
void GameManager::Start() {}
void GameManager::Call_ResumeGamePlay() {}
void GameManager::PlayZombieIdleSound() {}
void GameManager::RegisterShooter(gs::GameObject* shooterObject, e_WeaponType type) {
    if (!_instance) return;
    _instance->scr_Shooter.reset(shooterObject);
    _instance->m_WeaponType = type;
}
bool GameManager::InState(e_GameState state) { return _instance && _instance->m_GameState == state; }
void GameManager::SetupCareer() {}
void GameManager::SetupBounty() {}
