/*
 * Keeps the health of a character the player must protect. Start fills it up, ApplyDamagetoOthers
 * lowers it and the bar, and at zero the death animation plays and the game state turns to LF.
 */
#include "game/zombies/CharBehavior.h"

#include "game/play/GameManager.h"
#include "game/play/InGameUIHandler.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"

GS_REGISTER_COMPONENT(CharBehavior)

void CharBehavior::Reflect(gs::TypeBuilder<CharBehavior>& t) {
    t.field("_fMaxHealth", &CharBehavior::_fMaxHealth)
        .field("_fCurrentHealth", &CharBehavior::_fCurrentHealth)
        .field("m_Animator", &CharBehavior::m_Animator)
        .field("im_HealthBar", &CharBehavior::im_HealthBar)
        .method("ApplyDamagetoOthers", &CharBehavior::ApplyDamagetoOthers);
}

void CharBehavior::Start() {
    m_Animator = GetComponent<gs::Animator>();
    // Falls back to an animator on a child object.
    if (!m_Animator) m_Animator = gameObject()->GetComponentInChildren<gs::Animator>(true);
    _fCurrentHealth = _fMaxHealth;
}

void CharBehavior::ApplyDamagetoOthers(int _val) {
    _fCurrentHealth -= float(_val);
    // A maximum of zero shows an empty bar instead of dividing by it.
    if (im_HealthBar) im_HealthBar->fillAmount(_fMaxHealth > 0.0f ? _fCurrentHealth / _fMaxHealth : 0.0f);
    if (_fCurrentHealth > 0.0f) return;
    _fCurrentHealth = 0.0f;
    if (m_Animator) m_Animator->SetInteger("AnimCount", 2); // death animation
    GameManager* gm = GameManager::_instance.get();
    // Hits after death reach this point again; the state check keeps Call_LF from being queued
    // twice.
    if (!gm || gm->m_GameState == GameManager::e_GameState::LF) return;
    gm->m_GameState = GameManager::e_GameState::LF;
    gs::Log::info("CharBehavior", "---- LF :: You have failed to Save Others ");
    if (InGameUIHandler::_instance) InGameUIHandler::_instance->Invoke("Call_LF", 2.0f);
}
