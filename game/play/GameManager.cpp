/*
 * Sets up a play scene in two steps, then holds the state that others read. Awake publishes the
 * live controller through _instance, switches the environment on and aims the minimap at the main
 * camera; Start then follows StaticVariables::m_GameMode to place the player, activate a level or
 * start the survival spawner. Afterwards the HUD changes m_GameState, shooters hand themselves in
 * through RegisterShooter, and InState answers checks on the state. The mode, and in Career the
 * level number, must be in StaticVariables before Start runs.
 */
#include "game/play/GameManager.h"

#include "game/play/HudWidgets.h"
#include "game/play/InGameUIHandler.h"
#include "game/play/LevelInfo.h"
#include "game/play/SurvivalMode.h"
#include "game/player/playercontroller.h"
#include "game/state/StaticVariables.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Minimap.h"
#include "remote/ZAROConfigs.h"
#include "shell/SoundManager.h"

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

void GameManager::Awake() {
    _instance.reset(this);
    if (mg_Envi) mg_Envi->SetActive(true);
    // The minimap follows the view from the start. Every object of the scene exists by now,
    // though the map and the camera may not have woken yet: they are found by what they are.
    if (gs::Minimap* map = gs::Minimap::findInScene())
        if (gs::GameObject* cam = gs::GameObject::FindWithTag("MainCamera")) map->SetTarget(cam->transform());
}

void GameManager::Start() {
    // The state is GamePlay before any setup runs, so it holds even when a setup below returns
    // early for want of a level.
    m_GameState = e_GameState::GamePlay;
    switch (StaticVariables::m_GameMode) {
        case StaticVariables::e_GameMode::Career: SetupCareer(); break;
        case StaticVariables::e_GameMode::Bounty: SetupBounty(); break;
        case StaticVariables::e_GameMode::Survival:
            if (SurvivalMode* spawner = SurvivalMode::_instance.get()) {
                if (mg_PlayerIns) {
                    mg_PlayerIns->transform()->position(spawner->transform()->position());
                    mg_PlayerIns->transform()->rotation(spawner->transform()->rotation());
                }
                spawner->Set_SurvivalModeProperties();
            } else {
                gs::Log::warning("GameManager", "---- Survival mode without a spawner in the scene");
            }
            break;
    }
    if (SoundManager* sound = SoundManager::instance.get()) sound->StopUpgradeMusicAndStartAmbience();
    if (ZAROConfigs::instance) ZAROConfigs::instance->RunActions(ZAROConfigs::Pagetype::playarea, 1, 1);
}

void GameManager::SetupCareer() {
    int n = StaticVariables::_iCurrentLevel();
    // Career levels count from 1 and the lists from 0, so level 3 uses index 2. The number must
    // fit both lists, because the same index picks the start position and the level.
    if (n < 1 || n > int(mlist_Levels.size()) || n > int(mlistPos.size())) {
        gs::Log::warning("GameManager", "---- No Career level " + std::to_string(n) + " in this scene");
        return;
    }
    if (mg_PlayerIns && mlistPos[n - 1]) {
        gs::Transform* start = mlistPos[n - 1].get();
        mg_PlayerIns->transform()->position(start->position());
        mg_PlayerIns->transform()->rotation(start->rotation());
    }
    // Switching the whole list off first keeps a level left active in the scene from running
    // beside the chosen one. If the chosen slot is empty, no listed level is active and
    // scr_LevelInfo keeps its value.
    for (auto& level : mlist_Levels)
        if (level) level->gameObject()->SetActive(false);
    LevelInfo* chosen = mlist_Levels[n - 1].get();
    if (!chosen) return;
    chosen->gameObject()->SetActive(true);
    scr_LevelInfo.reset(chosen);
}

void GameManager::SetupBounty() {
    if (mlist_BountyLevels.empty()) {
        gs::Log::warning("GameManager", "---- No bounty levels in this scene");
        return;
    }
    int k = gs::Random::Range(0, int(mlist_BountyLevels.size()));
    // The number stored here is the list index itself, counted from 0, unlike Career's, which
    // counts from 1.
    StaticVariables::_iCurrentLevel(k);
    LevelInfo* chosen = mlist_BountyLevels[k].get();
    if (!chosen) return;
    chosen->gameObject()->SetActive(true);
    scr_LevelInfo.reset(chosen);
}

// Ends the Revive state that InGameUIHandler::Call_Revive began. The player returns with 75
// health, which the bar draws as a fill of 75 / 100 = 0.75.
void GameManager::Call_ResumeGamePlay() {
    m_GameState = e_GameState::GamePlay;
    if (InGameUIHandler* hud = InGameUIHandler::_instance.get()) HudWidgets::HidePage(hud->Revive);
    if (playercontroller* pc = playercontroller::_instance.get()) pc->mf_PlayerCurrentHealth = 75.0f;
    if (InGameUIHandler* hud = InGameUIHandler::_instance.get()) hud->Show_PlayerHealthBar(75.0f);
}

void GameManager::PlayZombieIdleSound() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayRandomZombieIdleSound();
}

void GameManager::RegisterShooter(gs::GameObject* shooterObject, e_WeaponType type) {
    if (!_instance) return;
    // Object and type are replaced together, because the HUD checks both before it uses the weapon
    // in hand.
    _instance->scr_Shooter.reset(shooterObject);
    _instance->m_WeaponType = type;
}

bool GameManager::InState(e_GameState state) { return _instance && _instance->m_GameState == state; }
