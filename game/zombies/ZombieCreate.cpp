#include "game/zombies/ZombieCreate.h"

#include "game/zombies/ZombieBehavior.h"

GS_REGISTER_COMPONENT(ZombieCreate)

void ZombieCreate::Reflect(gs::TypeBuilder<ZombieCreate>& t) {
    t.field("m_RigType", &ZombieCreate::m_RigType)
        .field("_sZombieName", &ZombieCreate::_sZombieName)
        .field("m_InititalState", &ZombieCreate::m_InititalState)
        .field("m_MainBehavior", &ZombieCreate::m_MainBehavior)
        .field("_isRespondinStart", &ZombieCreate::_isRespondinStart)
        .field("_isFlyingType", &ZombieCreate::_isFlyingType)
        .field("_canJump", &ZombieCreate::_canJump)
        .field("_canCrawl", &ZombieCreate::_canCrawl)
        .field("_tJumpPos", &ZombieCreate::_tJumpPos)
        .field("_fJumpDelay", &ZombieCreate::_fJumpDelay)
        .field("_fFlyingTime", &ZombieCreate::_fFlyingTime)
        .field("_gZombie", &ZombieCreate::_gZombie)
        .field("scr_Zombie", &ZombieCreate::scr_Zombie)
        .field("randZombie", &ZombieCreate::randZombie);
}

void ZombieCreate::OnEnable() {}
void ZombieCreate::CreateZombie() {}
