#pragma once
// One placement point of a wave: when it becomes active it creates its zombie from a template
// ("Zombie_1".."Zombie_11", or a named special one) as its first child and hands the zombie its
// settings before the zombie's first frame.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace gs {
class WaypointPath;
}

class ZombieBehavior;

class ZombieCreate : public gs::Behaviour {
    GS_COMPONENT(ZombieCreate, gs::Behaviour)
public:
    enum class e_RigType : int { Humanoid = 0, Generic = 1 };
    enum class e_InitialState : int { Idle = 0, Walk = 1, Run = 2 };
    enum class e_MainBehavior : int { AttackPlayer = 0, AttackOthers = 1 };

    e_RigType m_RigType = e_RigType::Humanoid;
    std::string _sZombieName;
    e_InitialState m_InititalState = e_InitialState::Idle;
    e_MainBehavior m_MainBehavior = e_MainBehavior::AttackPlayer;
    bool _isRespondinStart = false;
    bool _isFlyingType = false;
    bool _canJump = false;
    bool _canCrawl = false;
    gs::Ref<gs::Transform> _tJumpPos;
    float _fJumpDelay = 0.0f;
    gs::Ref<gs::WaypointPath> FlyingPath;
    float _fFlyingTime = 5.0f;
    gs::Ref<gs::GameObject> _gZombie;
    gs::Ref<ZombieBehavior> scr_Zombie;
    int randZombie = 0;

    void OnEnable() override;

    // The template name of an ordinary zombie by number ("Zombie_" + n).
    static std::string TemplateName(int n) { return "Zombie_" + std::to_string(n); }

private:
    void CreateZombie();
};

GS_ENUM_NAMES(ZombieCreate::e_RigType, {"Humanoid", 0}, {"Generic", 1})
GS_ENUM_NAMES(ZombieCreate::e_InitialState, {"Idle", 0}, {"Walk", 1}, {"Run", 2})
GS_ENUM_NAMES(ZombieCreate::e_MainBehavior, {"AttackPlayer", 0}, {"AttackOthers", 1})
