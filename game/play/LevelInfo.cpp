/*
 * Drives a level through its waves. Set_CurrectWave switches a wave on and lists its zombies,
 * RemoveFromCurrentWave shortens that list, and Check_LC closes the wave once the list is empty.
 * It then moves the index on and starts the next wave, directly or through Set_PlayerPos, or ends
 * the level after the last one. The wave index and waveRunning_ tie these steps together: between
 * two waves the index already names the coming wave while the flag is still off.
 */
#include "game/play/LevelInfo.h"

#include <algorithm>

#include "game/play/GameManager.h"
#include "game/play/HudWidgets.h"
#include "game/play/InGameUIHandler.h"
#include "game/play/PlayerMovement.h"
#include "game/play/SurvivalMode.h"
#include "game/player/playercontroller.h"
#include "game/state/StaticVariables.h"
#include "game/zombies/ZombieBehavior.h"
#include "game/zombies/ZombieCreate.h"
#include "platform/core/Log.h"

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
    // Invoke is given method names as strings, so a renamed method needs the same change here and
    // in those calls.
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

void LevelInfo::Start() {
    mi_CurrentWave = 0;
    Set_CurrectWave();
    for (auto& wave : m_LevelTargets)
        if (wave.mg_ZombieObj) mi_Totaltargets += wave.mg_ZombieObj->transform()->childCount();
    // Comes after the sum, so the total is complete when the HUD first shows the targets.
    if (InGameUIHandler* hud = InGameUIHandler::_instance.get()) hud->Update_TargetText(0);
}

void LevelInfo::CountKill() {
    const bool survival = StaticVariables::m_GameMode == StaticVariables::e_GameMode::Survival;
    if (survival && GameManager::InState(GameManager::e_GameState::LC)) return;
    ++mi_DoneCount;
    if (InGameUIHandler* hud = InGameUIHandler::_instance.get()) hud->Update_TargetText(mi_DoneCount);
    if (survival && SurvivalMode::_instance) SurvivalMode::_instance->Show_KilledCount(mi_DoneCount);
}

void LevelInfo::Set_CurrectWave() {
    // Each wave starts unaware, so Set_AlertEnimies can work once more for it.
    _isAlerted = false;
    LevelData* wave = CurrentWave();
    if (!wave || !wave->mg_ZombieObj) return;
    gs::Transform* root = wave->mg_ZombieObj->transform();
    if (gs::Transform* holder = root->parent())
        holder->gameObject()->SetActive(true);
    else
        wave->mg_ZombieObj->SetActive(true);
    // The lists are appended to, not cleared: a second call for the same wave would enter its
    // zombies twice.
    for (gs::Transform* placement : root->children()) {
        if (auto* crt = placement->GetComponent<ZombieCreate>()) wave->mlist_Crt.emplace_back(crt);
        ZombieBehavior* zombie = placement->childCount() > 0 ? placement->GetChild(0)->GetComponent<ZombieBehavior>() : nullptr;
        // A placement that made no zombie would keep the wave open for good.
        if (zombie)
            wave->mlist_Zombies.emplace_back(zombie);
        else
            gs::Log::warning("LevelInfo", "---- Placement without a zombie: " + placement->gameObject()->path());
    }
    // From here on Check_LC accepts reports. It is set after the list is filled, so a wave cannot
    // be closed while half listed.
    waveRunning_ = true;
    // The wave before stays on for two more seconds. For the first wave the call finds index 0 and
    // does nothing.
    Invoke("Disable_PreviousWave", 2.0f);
}

void LevelInfo::Disable_PreviousWave() {
    // An index equal to the number of waves is allowed, because the entry read is one lower: with
    // three waves, index 3 reads entry 2.
    if (mi_CurrentWave <= 0 || mi_CurrentWave > int(m_LevelTargets.size())) return;
    LevelData& previous = m_LevelTargets[mi_CurrentWave - 1];
    if (!previous.mg_ZombieObj) return;
    if (gs::Transform* holder = previous.mg_ZombieObj->transform()->parent()) holder->gameObject()->SetActive(false);
}

void LevelInfo::Set_AlertEnimies() {
    if (_isAlerted) return;
    // Set before the zombies are told, so a call made from within SetAlert returns at once.
    _isAlerted = true;
    LevelData* wave = CurrentWave();
    if (!wave) return;
    // SetAlert may change the list; walk a copy.
    auto zombies = wave->mlist_Zombies;
    for (auto& z : zombies)
        if (z) z->SetAlert();
}

void LevelInfo::Check_LC() {
    LevelData* wave = CurrentWave();
    // A report while the next wave waits for its start must not skip that wave.
    if (!wave || !waveRunning_) return;
    // Empty references go first, so a zombie that vanished without RemoveFromCurrentWave does not
    // hold the wave open.
    std::erase_if(wave->mlist_Zombies, [](const gs::Ref<ZombieBehavior>& z) { return !z; });
    if (!wave->mlist_Zombies.empty()) return;
    waveRunning_ = false;
    // CurrentWave now gives the coming wave, whose list is not filled until Set_CurrectWave runs,
    // so slow motion cannot start in between.
    ++mi_CurrentWave;
    if (mi_CurrentWave < int(m_LevelTargets.size())) {
        gs::Log::info("LevelInfo", "---- Activate Next Wave");
        // A movable level waits two seconds and then brings the player to the next position;
        // otherwise the next wave starts within this call.
        if (mb_Movable)
            Invoke("Set_PlayerPos", 2.0f);
        else
            Set_CurrectWave();
        return;
    }
    // Set in all three modes, before the returns below, which only decide whether a results page
    // is opened.
    if (GameManager::_instance) GameManager::_instance->m_GameState = GameManager::e_GameState::LC;
    // Survival's results come with the player's death, not with a cleared level.
    if (StaticVariables::m_GameMode == StaticVariables::e_GameMode::Survival) return;
    const bool bounty = StaticVariables::m_GameMode == StaticVariables::e_GameMode::Bounty;
    playercontroller* pc = playercontroller::_instance.get();
    // A player who has already failed the level gets no level-complete page, even if the last
    // zombie dies afterwards.
    if (pc && pc->islevelFail) return;
    if (InGameUIHandler* hud = InGameUIHandler::_instance.get()) hud->Invoke(bounty ? "Call_BountyLC" : "Call_LC", 2.0f);
}

void LevelInfo::Set_PlayerPos() {
    LevelData* wave = CurrentWave();
    if (!wave) return;
    if (!wave->mt_PlayerPos) {
        Set_CurrectWave();
        return;
    }
    GameManager* gm = GameManager::_instance.get();
    gs::GameObject* player = gm ? gm->mg_PlayerIns.get() : nullptr;
    InGameUIHandler* hud = InGameUIHandler::_instance.get();
    // On foot, this method does not start the wave when a PlayerMovement is found: waveRunning_
    // stays false, and Check_LC ignores reports, until Set_CurrectWave is called.
    if (!mb_PosSwitch) {
        if (playercontroller* pc = playercontroller::_instance.get()) pc->_isAutoMove = true;
        if (PlayerMovement* walk = player ? player->GetComponent<PlayerMovement>() : nullptr)
            walk->Set_MovementPropeties(true);
        else
            Set_CurrectWave(); // nobody would carry the player there: play the wave where it stands
        if (hud) HudWidgets::StartFade(hud->mg_FadeObj, 0.01f);
        return;
    }
    if (hud) HudWidgets::StartFade(hud->mg_FadeObj, 0.01f);
    if (player) {
        player->transform()->position(wave->mt_PlayerPos->position());
        player->transform()->rotation(wave->mt_PlayerPos->rotation());
    }
    // Started after the move, so the wave begins with the player already at the new position.
    Set_CurrectWave();
}

bool LevelInfo::CanStartSlowMotion() {
    if (_isinSlowMotion) return false;
    LevelData* wave = CurrentWave();
    if (!wave) return false;
    return std::any_of(wave->mlist_Zombies.begin(), wave->mlist_Zombies.end(),
                       [](const gs::Ref<ZombieBehavior>& z) { return bool(z); });
}

void LevelInfo::Enable_SlowMotion() {
    // Only a period that really starts takes the level's slow motion; a press between waves or
    // while one runs leaves everything as it was.
    if (!CanStartSlowMotion()) return;
    _isinSlowMotion = true;
    // CanStartSlowMotion has ensured that the wave exists. Only zombies listed at this moment are
    // slowed; a wave that starts within the six seconds runs at normal speed.
    auto zombies = CurrentWave()->mlist_Zombies;
    for (auto& z : zombies)
        if (z) z->Call_SlowMotion(true);
    Invoke("Disable_SlowMotion", 6.0f);
}

void LevelInfo::Disable_SlowMotion() {
    _isinSlowMotion = false;
    if (GameManager::InState(GameManager::e_GameState::LC)) --mi_CurrentWave;
    if (LevelData* wave = CurrentWave()) {
        auto zombies = wave->mlist_Zombies;
        for (auto& z : zombies)
            if (z) z->Call_SlowMotion(false);
    }
    if (InGameUIHandler* hud = InGameUIHandler::_instance.get()) hud->Stop_SlowMotionIndicator();
}

// The pointer leads into m_LevelTargets, so it must not be kept across a change to that vector.
LevelData* LevelInfo::CurrentWave() {
    if (mi_CurrentWave < 0 || mi_CurrentWave >= int(m_LevelTargets.size())) return nullptr;
    return &m_LevelTargets[mi_CurrentWave];
}

// Only edits the list and drops empty references along the way; the wave is closed by the next
// Check_LC.
void LevelInfo::RemoveFromCurrentWave(ZombieBehavior* zombie) {
    LevelData* wave = CurrentWave();
    if (!wave) return;
    std::erase_if(wave->mlist_Zombies, [zombie](const gs::Ref<ZombieBehavior>& z) { return !z || z.get() == zombie; });
}

LevelInfo* LevelInfo::Active() { return GameManager::_instance ? GameManager::_instance->scr_LevelInfo.get() : nullptr; }
