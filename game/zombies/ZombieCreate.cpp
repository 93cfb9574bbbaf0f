/*
 * Creates a zombie under this placement and fills in its settings. OnEnable starts the work: a
 * template name is rolled or taken from the data, the template is instantiated as a child, and the
 * flags, jump and flight data and first state are written into its ZombieBehavior. That component
 * acts on them in its Start, so they have to be in place before it runs.
 */
#include "game/zombies/ZombieCreate.h"

#include "game/zombies/ZombieBehavior.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Templates.h"
#include "platform/nav/OffMeshLink.h"
#include "platform/nav/WaypointMover.h"
#include "platform/nav/WaypointPath.h"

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
        .field("FlyingPath", &ZombieCreate::FlyingPath)
        .field("_fFlyingTime", &ZombieCreate::_fFlyingTime)
        .field("_gZombie", &ZombieCreate::_gZombie)
        .field("scr_Zombie", &ZombieCreate::scr_Zombie)
        .field("randZombie", &ZombieCreate::randZombie);
}

void ZombieCreate::OnEnable() { CreateZombie(); }

void ZombieCreate::CreateZombie() {
    std::string name;
    if (m_RigType == e_RigType::Humanoid) {
        // The upper bound is excluded, so this gives 1 to 11; a roll of 7 makes "Zombie_7".
        randZombie = gs::Random::Range(1, 12);
        name = TemplateName(randZombie);
    } else {
        // A special zombie has no default template. Without a name nothing is created and both
        // zombie references keep their old values.
        if (_sZombieName.empty()) {
            gs::Log::info("ZombieCreate", "<color=red> Please Give Name for SpecialZombie!!! </color>");
            return;
        }
        name = _sZombieName;
    }

    gs::GameObject* zombie = gs::Templates::Instantiate(name, transform()->position(), transform()->rotation(), transform());
    if (!zombie) return;
    // The level reads the zombie as the placement's first child.
    zombie->transform()->SetSiblingIndex(0);
    _gZombie = zombie;
    ZombieBehavior* z = zombie->GetComponent<ZombieBehavior>();
    scr_Zombie = z;
    // A template without the component stays in the scene but receives no settings.
    if (!z) return;

    z->mb_RespondinStart = _isRespondinStart;
    // Start returns early for a flyer, and mb_JumpBehave makes it launch JumpRoutine. m_RigType is
    // not passed on: here it only chooses the template, and the zombie keeps its own.
    z->_isFlyingType = _isFlyingType;
    z->mb_JumpBehave = _canJump;
    z->mb_CrawlBehave = _canCrawl;

    if (_isFlyingType) {
        if (auto* mover = zombie->GetComponent<gs::WaypointMover>()) {
            // The path is handed over before the movement starts.
            mover->SetPath(FlyingPath.get());
            mover->StartMove();
            mover->ChangeSpeed(_fFlyingTime);
        }
    }
    if (_canJump) {
        z->mt_JumpPos = _tJumpPos;
        z->_fJumpDelay = _fJumpDelay;
        // The agent may take the jump across the gap the placement's own link spans.
        auto* own = GetComponent<gs::OffMeshLink>();
        auto* link = zombie->GetComponent<gs::OffMeshLink>();
        // Both links must exist; otherwise the zombie's link keeps its own end points.
        if (own && link) {
            link->startTransform = own->startTransform;
            link->endTransform = own->endTransform;
        }
    }

    // Written as a plain field because SetAnimState relies on the animator and agent that Start
    // binds; Start then applies this state.
    switch (m_InititalState) {
        case e_InitialState::Idle: z->m_Animstate = ZombieBehavior::e_AnimState::Idle; break;
        case e_InitialState::Walk: z->m_Animstate = ZombieBehavior::e_AnimState::Walk; break;
        case e_InitialState::Run: z->m_Animstate = ZombieBehavior::e_AnimState::Run; break;
    }
    // The two classes have separate enums, so the value is translated; anything but AttackPlayer
    // becomes AttackOthers.
    z->m_ZombieBehavior = m_MainBehavior == e_MainBehavior::AttackPlayer ? ZombieBehavior::e_ZombieBehavior::AttackPlayer
                                                                         : ZombieBehavior::e_ZombieBehavior::AttackOthers;
}
