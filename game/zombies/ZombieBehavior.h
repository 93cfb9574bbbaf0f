#pragma once
// The controller on every zombie: one animator integer ("AnimCount") picks its clip, a navigation
// agent carries it to the player or to the wave's civilian, the attack clip's event lands the
// blows, and damage leads through flinching to death, ragdoll, fade and removal from its wave.

#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Reflection.h"

namespace gs {
class Animator;
class NavMeshAgent;
class Rigidbody;
class Renderer;
class Outline;
} // namespace gs

class CharBehavior;

class ZombieBehavior : public gs::Behaviour {
    GS_COMPONENT(ZombieBehavior, gs::Behaviour)
public:
    enum class e_RigType : int { Humanoid = 0, Generic = 1 };
    enum class e_AnimState : int { None = 0, Idle = 1, Walk = 2, Run = 3, Attack = 4, Hurt = 5, Died = 6, Jump = 7 };
    enum class e_ZombieBehavior : int { AttackPlayer = 0, AttackOthers = 1 };

    e_RigType m_RigType = e_RigType::Humanoid;
    bool _isFlyingType = false;
    e_AnimState m_Animstate = e_AnimState::Idle;
    e_ZombieBehavior m_ZombieBehavior = e_ZombieBehavior::AttackPlayer;
    bool mb_RespondinStart = false;
    gs::Ref<gs::Animator> m_Animator;
    gs::Ref<gs::NavMeshAgent> m_Agent;
    float mf_WalkSpeed = 1.0f;
    float mf_RunSpeed = 3.0f;
    gs::Ref<gs::GameObject> mg_Player;
    std::vector<gs::Ref<gs::Rigidbody>> _rigid;
    bool mb_JumpBehave = false;
    bool mb_CrawlBehave = false;
    gs::Ref<gs::Transform> mt_JumpPos;
    float _fJumpDelay = 0.0f;
    float mf_MaxHealth = 100.0f;
    float mf_Currenthealth = 0.0f;
    gs::Ref<gs::GameObject> zombieIdleSound;
    bool _isAttack = false;
    bool _canFade = false;
    bool _isAlerted = false;
    gs::Ref<CharBehavior> _char;
    std::vector<gs::Ref<gs::Renderer>> mesh_Zombie;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetAnimState(e_AnimState state);
    void SetAlert();
    void ApplyDamage(float _val, int _shotnum = 10);
    void DamagetoPlayer();
    void Call_SlowMotion(bool on);

    // Scheduled by name.
    void MakeAlertTrue();
    void SetRunState();
    void PlayZombieFallSound();
    void PlayIdleGroan();
    void StopIdleGroan();

    gs::Coroutine JumpRoutine();
    gs::Coroutine Flicker(float delay);

    // True once the zombie has died (it never leaves Died).
    bool isDead() const { return _started && mf_Currenthealth <= 0.0f; }

private:
    float distanceToTarget() const;
    glm::vec3 targetPosition() const;
    void initialBehaviour();
    void takeCivilian();
    void removeFromWave();
    void turnIntoRagdoll();
    void setAnimCount(int value);
    void setAgentSpeed(float speed);
    bool agentEnabled() const;
    void setDestination(const glm::vec3& target);
    void findRenderers();

    bool _started = false;
    gs::Ref<gs::Outline> outline_;
};

GS_ENUM_NAMES(ZombieBehavior::e_RigType, {"Humanoid", 0}, {"Generic", 1})
GS_ENUM_NAMES(ZombieBehavior::e_AnimState, {"None", 0}, {"Idle", 1}, {"Walk", 2}, {"Run", 3}, {"Attack", 4}, {"Hurt", 5},
              {"Died", 6}, {"Jump", 7})
GS_ENUM_NAMES(ZombieBehavior::e_ZombieBehavior, {"AttackPlayer", 0}, {"AttackOthers", 1})
