/*
 * Runs one zombie from its first frame to its removal. Start binds the animator and agent and
 * applies the state the zombie was given; Update then compares the distance to the target with the
 * agent's stopping distance and starts attacks. SetAnimState turns a state into a clip number and
 * often a speed, with separate branches for Generic and Humanoid rigs. Damage enters through
 * ApplyDamage and leads to Hurt and back to Run, or to Died, which takes the zombie off its list
 * before ragdoll, fade and flicker begin.
 */
#include "game/zombies/ZombieBehavior.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "game/play/GameManager.h"
#include "game/play/InGameUIHandler.h"
#include "game/play/LevelInfo.h"
#include "game/play/SurvivalMode.h"
#include "game/player/playercontroller.h"
#include "game/state/StaticVariables.h"
#include "game/zombies/CharBehavior.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/WaypointMover.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MinimapMarker.h"
#include "platform/render/Outline.h"
#include "platform/render/Renderer.h"
#include "shell/SoundManager.h"

GS_REGISTER_COMPONENT(ZombieBehavior)

void ZombieBehavior::Reflect(gs::TypeBuilder<ZombieBehavior>& t) {
    // The strings given to Invoke, InvokeRepeating and CancelInvoke below match method names
    // registered here, so renaming such a method means changing both places.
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
        .field("_char", &ZombieBehavior::_char)
        .field("m_Animator", &ZombieBehavior::m_Animator)
        .field("m_Agent", &ZombieBehavior::m_Agent)
        .field("_rigid", &ZombieBehavior::_rigid)
        .field("mesh_Zombie", &ZombieBehavior::mesh_Zombie)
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

namespace {

bool inGamePlay() { return GameManager::InState(GameManager::e_GameState::GamePlay); }

// The mode decides which list a dead humanoid leaves and adds one unit to the attack range in
// Update.
bool survival() { return StaticVariables::m_GameMode == StaticVariables::e_GameMode::Survival; }

// Uniform whole number from a to b, both included.
int rangeInclusive(int a, int b) { return gs::Random::Range(a, b + 1); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Rig requests. Everything the zombie asks of its animator, agent and body goes through here.

void ZombieBehavior::setAnimCount(int value) {
    if (m_Animator) m_Animator->SetInteger("AnimCount", value);
}

void ZombieBehavior::setAgentSpeed(float speed) {
    if (m_Agent) m_Agent->speed(speed);
}

// Turns false once a humanoid's death has disabled its agent, which keeps SetAlert from sending
// the body after a target.
bool ZombieBehavior::agentEnabled() const { return m_Agent && m_Agent->enabled(); }

void ZombieBehavior::setDestination(const glm::vec3& target) {
    if (m_Agent) m_Agent->SetDestination(target);
}

// ---------------------------------------------------------------------------------------------

// Generated bodies are built on Awake, after the scene data was read: references into them
// cannot be written in the data, so the zombie takes the renderers below it when the data names
// none. Only those present at Awake (the templates list GeneratedModel first): a body that names
// no renderers and gets them later only flickers when it dies, it does not fade.
void ZombieBehavior::findRenderers() {
    if (!mesh_Zombie.empty()) return;
    for (gs::Renderer* r : gameObject()->GetComponentsInChildren<gs::Renderer>(true)) mesh_Zombie.emplace_back(r);
}

void ZombieBehavior::Awake() { findRenderers(); }

void ZombieBehavior::Start() {
    // Health is 0 until the next line fills it, and isDead() needs this flag to tell a zombie that
    // has not started from a dead one.
    _started = true;
    mf_Currenthealth = mf_MaxHealth;
    m_Animator = GetComponent<gs::Animator>();
    if (!m_Animator) m_Animator = gameObject()->GetComponentInChildren<gs::Animator>(true);
    // A crowd behind the player need not move every limb every frame.
    if (m_Animator) m_Animator->reduceRateWhenFar = true;
    outline_ = gameObject()->GetComponentInChildren<gs::Outline>(true);
    if (_isFlyingType) return; // follows its path only; takes damage and dies

    m_Agent = GetComponent<gs::NavMeshAgent>();
    // Needs m_Agent bound first, because it may already send the zombie towards its target.
    initialBehaviour();
    if (mb_JumpBehave) StartCoroutine(JumpRoutine());
    _rigid.clear();
    for (gs::Rigidbody* rb : gameObject()->GetComponentsInChildren<gs::Rigidbody>(true)) {
        // Kinematic bodies ignore forces, so the limbs follow the animation until death releases
        // them.
        rb->isKinematic(true);
        _rigid.emplace_back(rb);
    }
    // The creator wrote m_Animstate as a plain field; this call gives it its clip and speed.
    // SetAlert may have changed it just above, and then the newer state is applied.
    SetAnimState(m_Animstate);

    // The idle groan: first after 2..4 s, then at one fixed period of 10..14 s.
    int first = rangeInclusive(2, 4);
    // Rolled once per zombie, so neighbours with different rolls drift out of step.
    int every = rangeInclusive(10, 14);
    InvokeRepeating("PlayIdleGroan", float(first), float(every));
}

void ZombieBehavior::initialBehaviour() {
    if (GameManager::_instance) mg_Player = GameManager::_instance->mg_PlayerIns;
    if (m_Animstate == e_AnimState::Walk) {
        if (m_ZombieBehavior == e_ZombieBehavior::AttackOthers) {
            takeCivilian();
        }
        setDestination(targetPosition());
    }
    // With this flag set, SetAlert skips its plain switch to Run and goes on to choose a target
    // and a pace.
    if (mb_RespondinStart) SetAlert();
}

// Looks up the civilian of the current wave. With no level, wave or attack object, _char keeps its
// old value.
void ZombieBehavior::takeCivilian() {
    LevelInfo* level = LevelInfo::Active();
    LevelData* wave = level ? level->CurrentWave() : nullptr;
    if (wave && wave->mt_AttackObj) _char = wave->mt_AttackObj->gameObject()->GetComponent<CharBehavior>();
}

// With no target the zombie's own position is returned, so a destination set from it leads
// nowhere.
glm::vec3 ZombieBehavior::targetPosition() const {
    if (m_ZombieBehavior == e_ZombieBehavior::AttackOthers) {
        if (_char) return _char->transform()->position();
        return transform()->position();
    }
    if (mg_Player) return mg_Player->transform()->position();
    return transform()->position();
}

float ZombieBehavior::distanceToTarget() const {
    bool hasTarget = m_ZombieBehavior == e_ZombieBehavior::AttackOthers ? bool(_char) : bool(mg_Player);
    // Tested before measuring, since the fallback position would give distance 0 and look like a
    // target in reach. 1e9 also still fits the 32-bit int that Update converts it to.
    if (!hasTarget) return 1e9f;
    return glm::distance(transform()->position(), targetPosition());
}

// Waits out the delay, leaps for 1.4 s, then joins the hunt. Without mt_JumpPos the clip still
// plays and the destination stays as it was.
gs::Coroutine ZombieBehavior::JumpRoutine() {
    co_await gs::WaitForSeconds{_fJumpDelay};
    SetAnimState(e_AnimState::Jump);
    // The Jump state sets no agent speed of its own, so the leap's speed is given here.
    setAgentSpeed(5.0f);
    if (mt_JumpPos) {
        setDestination(mt_JumpPos->position());
    }
    co_await gs::WaitForSeconds{1.4f};
    // Must be cleared before SetAlert, which refuses to alert a zombie that still has its jump
    // ahead.
    mb_JumpBehave = false;
    SetAlert();
}

// Works in two steps: a zombie that is neither running nor attacking breaks into a run, then one
// not yet alerted gets a destination and a pace. A later call on an alerted zombie can do the
// first step only.
void ZombieBehavior::SetAlert() {
    if (_isFlyingType) return;
    if (m_Animstate != e_AnimState::Run && m_Animstate != e_AnimState::Attack && !mb_RespondinStart && !mb_JumpBehave)
        SetAnimState(e_AnimState::Run);
    if (_isAlerted || mb_JumpBehave || !m_Agent) return;
    if (m_ZombieBehavior == e_ZombieBehavior::AttackPlayer) {
        if (agentEnabled() && mf_Currenthealth > 0.0f) {
            setDestination(targetPosition());
            // The upper bound is excluded, so the roll is 0 or 1: walk or run with even odds.
            SetAnimState(gs::Random::Range(0, 2) == 0 ? e_AnimState::Walk : e_AnimState::Run);
        }
    } else if (agentEnabled()) {
        // Looked up again because the wave's civilian may differ from the one found at Start.
        takeCivilian();
        setDestination(targetPosition());
        SetAnimState(e_AnimState::Run);
    }
    // Update starts attacks only when _isAlerted is set, so this leaves half a second to get
    // moving, unless the target is already within stopping distance.
    Invoke("MakeAlertTrue", 0.5f);
}

void ZombieBehavior::MakeAlertTrue() { _isAlerted = true; }

void ZombieBehavior::SetAnimState(e_AnimState state) {
    // Recorded before anything can return, so the state is right even for a zombie without
    // animator or agent.
    m_Animstate = state;
    // A Generic rig has one fixed clip number per state, while the Humanoid branch further down
    // often rolls among several. Both leave Idle without a clip change.
    if (m_RigType == e_RigType::Generic) {
        switch (state) {
            case e_AnimState::Walk:
                setAgentSpeed(mf_WalkSpeed);
                setAnimCount(1);
                break;
            case e_AnimState::Run:
                setAgentSpeed(mf_RunSpeed);
                setAnimCount(2);
                break;
            case e_AnimState::Jump: setAnimCount(4); break;
            case e_AnimState::Attack: setAnimCount(_isFlyingType ? 1 : 5); break;
            case e_AnimState::Hurt: setAnimCount(3); break;
            case e_AnimState::Died:
                setAnimCount(_isFlyingType ? 2 : 100);
                // A flyer follows a path instead of walking, so the path is stopped and a light
                // body with gravity is added to make it drop.
                if (_isFlyingType) {
                    if (auto* mover = GetComponent<gs::WaypointMover>()) mover->Stop();
                    auto* rb = gameObject()->AddComponent<gs::Rigidbody>();
                    rb->mass(0.1f);
                    rb->useGravity(true);
                    rb->isKinematic(false);
                }
                // Special zombies belong to waves in every mode.
                removeFromWave();
                break;
            default: break;
        }
        return;
    }

    if (state == e_AnimState::Died) {
        if (!(_isFlyingType && mb_CrawlBehave) && m_Agent) {
            // The agent must let go before the bodies turn dynamic, or it would keep steering the
            // corpse.
            m_Agent->enabled(false);
            const glm::vec3 at = transform()->position();
            glm::vec3 away = mg_Player ? at - mg_Player->transform()->position() : -transform()->forward();
            // Normalizing a zero vector gives no usable direction, so a zombie standing exactly on
            // the player is pushed backwards instead. Example: player at (0,0,0), zombie at
            // (3,0,4) gives away = (0.6,0,0.8), and a roll of 500 makes the force (300,0,400).
            away = glm::length(away) > 0.0f ? glm::normalize(away) : -transform()->forward();
            for (auto& ref : _rigid) {
                if (gs::Rigidbody* rb = ref.get()) {
                    rb->isKinematic(false);
                    // Rolled per body from 500 to 749. The force acts at the zombie's origin, so
                    // limbs whose centre lies elsewhere also start to spin.
                    rb->AddForceAtPosition(away * float(gs::Random::Range(500, 750)), at);
                }
            }
            // The others walk around the body.
            if (!GetComponent<gs::NavMeshObstacle>()) gameObject()->AddComponent<gs::NavMeshObstacle>();
        }
        if (mb_CrawlBehave) setAnimCount(22);
        if (m_Animator) m_Animator->enabled(false);
        if (survival()) {
            if (SurvivalMode::_instance) {
                auto& list = SurvivalMode::_instance->mlist_Zombies;
                // Drops this zombie and any expired references together, before the count is
                // checked, so the check sees the list without it.
                list.erase(std::remove_if(list.begin(), list.end(),
                                          [this](const gs::Ref<ZombieBehavior>& z) { return z.get() == this || !z; }),
                           list.end());
                SurvivalMode::_instance->Check_ZombieCount();
            }
        } else {
            removeFromWave();
        }
        return;
    }

    // From here on the states concern a living humanoid; without an agent only m_Animstate
    // changes.
    if (!m_Agent) return;
    switch (state) {
        case e_AnimState::Walk:
            setAgentSpeed(mf_WalkSpeed);
            setAnimCount(mb_CrawlBehave ? 20 : rangeInclusive(5, 7));
            break;
        case e_AnimState::Run:
            // A crawler gains just 0.5 over its walk: with the default speeds it runs at 1.5, an
            // upright zombie at 3.
            setAgentSpeed(mb_CrawlBehave ? mf_WalkSpeed + 0.5f : mf_RunSpeed);
            setAnimCount(mb_CrawlBehave ? 20 : rangeInclusive(8, 9));
            break;
        case e_AnimState::Jump: setAnimCount(rangeInclusive(10, 12)); break;
        case e_AnimState::Attack: setAnimCount(mb_CrawlBehave ? 21 : rangeInclusive(13, 14)); break;
        // Hurt sets no speed; ApplyDamage has already stopped the agent, and the later Run gives
        // the speed back.
        case e_AnimState::Hurt: setAnimCount(mb_CrawlBehave ? 23 : rangeInclusive(16, 17)); break;
        default: break;
    }
}

// Takes the zombie out of the current wave's list and then lets the level check itself. The order
// matters if the check reads the list; it runs even when there is no current wave.
void ZombieBehavior::removeFromWave() {
    LevelInfo* level = LevelInfo::Active();
    if (!level) return;
    if (LevelData* wave = level->CurrentWave()) {
        auto& list = wave->mlist_Zombies;
        list.erase(std::remove_if(list.begin(), list.end(), [this](const gs::Ref<ZombieBehavior>& z) { return z.get() == this; }),
                   list.end());
    }
    level->Check_LC();
}

void ZombieBehavior::Update() {
    if (outline_ && InGameUIHandler::_instance && InGameUIHandler::_instance->CrosshairColor() == glm::vec4(1, 1, 1, 1))
        outline_->enabled(false);

    // Placed above the GamePlay test, so a corpse goes on fading when play stops. Alpha falls by
    // 0.02 per Update, about 50 updates from opaque, and the first renderer to reach zero
    // schedules the removal of the whole zombie. Those already at zero are skipped.
    if (_canFade) {
        for (auto& ref : mesh_Zombie) {
            gs::Renderer* r = ref.get();
            if (!r) continue;
            auto mat = r->material();
            if (!mat) continue;
            glm::vec4 c = mat->color();
            if (c.a <= 0.0f) continue;
            c.a -= 0.02f;
            mat->SetColor("_Color", c);
            if (c.a <= 0.0f) gs::Destroy(gameObject(), 0.1f);
        }
    }

    if (!inGamePlay() || _isFlyingType || mf_Currenthealth <= 0.0f) return;
    if (!m_Agent) return;

    // Cutting off the fraction widens the reach: with a stopping distance of 2, a target 2.9 away
    // gives d = 2 and is in range. Survival subtracts one more, so there 3.9 still counts.
    int d = int(distanceToTarget());
    if (agentEnabled() && _isAlerted) {
        if (mb_CrawlBehave) m_Agent->stoppingDistance = 2.0f;
        float stop = m_Agent->stoppingDistance;
        bool inRange = survival() ? float(d - 1) <= stop : float(d) <= stop;
        // _isAttack lets the attack state be entered once per approach; without it a new random
        // clip would be rolled every frame. Leaving range arms it again.
        if (inRange && !_isAttack) {
            _isAttack = true;
            SetAnimState(e_AnimState::Attack);
        } else if (!inRange) {
            _isAttack = false;
        }
    }
    // A walking or running zombie that comes this close is alerted without SetAlert and can attack
    // from the next Update. An idle one keeps waiting for SetAlert.
    if (!mb_JumpBehave && float(d) <= m_Agent->stoppingDistance && m_Animstate != e_AnimState::Idle && !_isAlerted)
        _isAlerted = true;
}

void ZombieBehavior::DamagetoPlayer() {
    // Update returns early for flyers, so their attack clip is started here.
    if (_isFlyingType) SetAnimState(e_AnimState::Attack);
    if (m_ZombieBehavior == e_ZombieBehavior::AttackOthers) {
        if (!_char) takeCivilian();
        if (_char && _char->_fCurrentHealth > 0.0f) {
            _char->ApplyDamagetoOthers(8);
        } else {
            // Written directly because SetAnimState changes no clip for Idle. Reached when there
            // is no civilian or it has no health left.
            m_Animstate = e_AnimState::Idle;
            setAnimCount(1);
        }
        return;
    }
    playercontroller* player = playercontroller::_instance.get();
    if (!player || player->mf_PlayerCurrentHealth <= 0.0f || !inGamePlay()) return;
    // Damage per blow: 35 from a humanoid, 30 from a flying Generic, 101 from a Generic on the
    // ground.
    float blow = 35.0f;
    if (m_RigType == e_RigType::Generic) blow = _isFlyingType ? 30.0f : 101.0f;
    player->ApplyDamage(blow);
}

void ZombieBehavior::ApplyDamage(float _val, int _shotnum) {
    // A dead zombie takes no more hits, so a death is processed and counted once.
    if (mf_Currenthealth <= 0.0f) return;
    // Generic rigs take half: a _val of 100 removes 50, so one with 100 health survives the first
    // such hit and dies on the second.
    mf_Currenthealth -= m_RigType == e_RigType::Generic ? _val * 0.5f : _val;

    // An attacking zombie is not interrupted, and a flyer has no agent to halt. A killing blow
    // passes through here too; the scheduled SetRunState then finds zero health and does nothing.
    if (m_Animstate != e_AnimState::Attack && !_isFlyingType) {
        setAgentSpeed(0.0f);
        SetAnimState(e_AnimState::Hurt);
        Invoke("SetRunState", mb_CrawlBehave ? 0.25f : 0.7f);
    }

    if (mf_Currenthealth > 0.0f) return;
    mf_Currenthealth = 0.0f;
    SetAnimState(e_AnimState::Died);
    InGameUIHandler* hud = InGameUIHandler::_instance.get();
    // Only shot number 0 is announced; the default of 10 shows nothing.
    if (_shotnum == 0 && hud) hud->Show_ShotName(0);
    if (LevelInfo* level = LevelInfo::Active()) level->CountKill();
    if (auto* marker = gameObject()->GetComponentInChildren<gs::MinimapMarker>(true)) marker->Hide();
    // Starts the fade in Update; the flicker started below runs beside it, and whichever finishes
    // first removes the zombie.
    _canFade = true;
    turnIntoRagdoll();
}

void ZombieBehavior::SetRunState() {
    if (mf_Currenthealth <= 0.0f) return;
    SetAnimState(e_AnimState::Run);
    // Run comes first to restore the speed that the flinch set to zero; Attack sets none. The
    // distance is truncated as in Update, but without Survival's extra unit.
    if (agentEnabled() && float(int(distanceToTarget())) <= m_Agent->stoppingDistance) SetAnimState(e_AnimState::Attack);
}

void ZombieBehavior::turnIntoRagdoll() {
    // A humanoid's animator is already off by now; for a Generic rig this is where it stops posing
    // the limbs.
    if (m_Animator) m_Animator->enabled(false);
    if (auto* ragdoll = GetComponent<gs::Ragdoll>()) ragdoll->EnableRagdoll();
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayRandomZombieHurtSound();
    Invoke("PlayZombieFallSound", 0.5f);
    // Collected afresh, so the body that Died has just added to a Generic flyer is included.
    auto bodies = gameObject()->GetComponentsInChildren<gs::Rigidbody>(true);
    for (gs::Rigidbody* rb : bodies) rb->isKinematic(false);
    // Scaled by frame time: at 60 frames a second the force is about 16.7.
    if (!bodies.empty()) bodies.front()->AddForce(-transform()->forward() * 1000.0f * gs::Time::deltaTime());
    StartCoroutine(Flicker(1.5f));
    // Ends the repeating groan. One already sounding is still switched off by its own
    // StopIdleGroan.
    CancelInvoke("PlayIdleGroan");
}

void ZombieBehavior::PlayZombieFallSound() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayZombieBodyFallSound();
}

void ZombieBehavior::PlayIdleGroan() {
    if (!zombieIdleSound) return;
    zombieIdleSound->SetActive(true);
    // Two seconds is well below the shortest period of 10 s, so a groan is over before the next
    // one begins.
    Invoke("StopIdleGroan", 2.0f);
}

void ZombieBehavior::StopIdleGroan() {
    if (zombieIdleSound) zombieIdleSound->SetActive(false);
}

// Blinks the body and then destroys it. The counter grows by 0.5 a second, so blinking lasts 2 s
// after the delay: with 1.5 s, the zombie is gone 3.5 s after death at the latest.
gs::Coroutine ZombieBehavior::Flicker(float delay) {
    co_await gs::WaitForSeconds{delay};
    std::vector<gs::Ref<gs::Renderer>> renderers;
    // Held as references and tested on each pass, because a renderer may disappear between frames.
    for (gs::Renderer* r : gameObject()->GetComponentsInChildren<gs::Renderer>(true)) renderers.emplace_back(r);
    if (renderers.empty()) {
        gs::Destroy(gameObject());
        co_return;
    }
    float counter = 0.0f;
    while (true) {
        // A full blink takes 2π/35, about 0.18 s, whatever the frame rate. The last pass forces
        // the renderers off, so nothing flashes up before removal.
        bool show = std::sin(35.0f * gs::Time::time()) > 0.0f;
        counter += gs::Time::deltaTime() * 0.5f;
        if (counter >= 1.0f) show = false;
        for (auto& r : renderers)
            if (r) r->enabled(show);
        if (counter >= 1.0f) {
            gs::Destroy(gameObject());
            co_return;
        }
        co_await gs::NextFrame{};
    }
}

void ZombieBehavior::Call_SlowMotion(bool on) {
    if (mf_Currenthealth <= 0.0f) return;
    if (on) {
        if (m_Animator) m_Animator->speed = 0.5f;
        if (!_isFlyingType) setAgentSpeed(1.0f);
        return;
    }
    // The normal pace is not saved when slow motion begins; it is worked out again from the
    // current state.
    if (m_Animator) m_Animator->speed = 1.0f;
    if (!m_Agent) return;
    if (m_Animstate == e_AnimState::Walk)
        setAgentSpeed(mf_WalkSpeed);
    else if (m_Animstate == e_AnimState::Run)
        setAgentSpeed(mf_RunSpeed);
}
