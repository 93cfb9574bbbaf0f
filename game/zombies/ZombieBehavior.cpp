#include "game/zombies/ZombieBehavior.h"

GS_REGISTER_COMPONENT(ZombieBehavior)

void ZombieBehavior::Reflect(gs::TypeBuilder<ZombieBehavior>& t) {
    t.field("m_RigType", &ZombieBehavior::m_RigType)
        .field("_isFlyingType", &ZombieBehavior::_isFlyingType)
        .field("m_Animstate", &ZombieBehavior::m_Animstate)
        .field("m_ZombieBehavior", &ZombieBehavior::m_ZombieBehavior)
        .field("mb_RespondinStart", &ZombieBehavior::mb_RespondinStart)
        .field("mf_WalkSpeed", &ZombieBehavior::mf_WalkSpeed)
        .field("mf_RunSpeed", &ZombieBehavior::mf_RunSpeed)
        .field("mg_Player", &ZombieBehavior::mg_Player)
        .field("mb_JumpBehave", &ZombieBehavior::mb_JumpBehave)
        .field("mb_CrawlBehave", &ZombieBehavior::mb_CrawlBehave)
        .field("mt_JumpPos", &ZombieBehavior::mt_JumpPos)
        .field("_fJumpDelay", &ZombieBehavior::_fJumpDelay)
        .field("mf_MaxHealth", &ZombieBehavior::mf_MaxHealth)
        .field("mf_Currenthealth", &ZombieBehavior::mf_Currenthealth)
        .field("zombieIdleSound", &ZombieBehavior::zombieIdleSound)
        .field("_isAttack", &ZombieBehavior::_isAttack)
        .field("_canFade", &ZombieBehavior::_canFade)
        .field("_isAlerted", &ZombieBehavior::_isAlerted)
        .method("SetAnimState", &ZombieBehavior::SetAnimState)
        .method("SetAlert", &ZombieBehavior::SetAlert)
        .method("ApplyDamage", &ZombieBehavior::ApplyDamage)
        .method("DamagetoPlayer", &ZombieBehavior::DamagetoPlayer)
        .method("Call_SlowMotion", &ZombieBehavior::Call_SlowMotion)
        .method("MakeAlertTrue", &ZombieBehavior::MakeAlertTrue)
        .method("SetRunState", &ZombieBehavior::SetRunState)
        .method("PlayZombieFallSound", &ZombieBehavior::PlayZombieFallSound)
        .method("PlayIdleGroan", &ZombieBehavior::PlayIdleGroan)
        .method("StopIdleGroan", &ZombieBehavior::StopIdleGroan);
}

void ZombieBehavior::Start() { _started = true; mf_Currenthealth = mf_MaxHealth; }
void ZombieBehavior::Update() {}
void ZombieBehavior::SetAnimState(e_AnimState state) { m_Animstate = state; }
void ZombieBehavior::SetAlert() {}
void ZombieBehavior::ApplyDamage(float, int) {}
void ZombieBehavior::DamagetoPlayer() {}
void ZombieBehavior::Call_SlowMotion(bool) {}
void ZombieBehavior::MakeAlertTrue() { _isAlerted = true; }
void ZombieBehavior::SetRunState() {}
void ZombieBehavior::PlayZombieFallSound() {}
void ZombieBehavior::PlayIdleGroan() {}
void ZombieBehavior::StopIdleGroan() {}
gs::Coroutine ZombieBehavior::JumpRoutine() { co_return; }
gs::Coroutine ZombieBehavior::Flicker(float) { co_return; }
