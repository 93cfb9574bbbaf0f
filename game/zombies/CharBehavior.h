#pragma once
// A civilian that AttackOthers zombies go for; its death fails the level.

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace gs {
class Animator;
class Image;
} // namespace gs

class CharBehavior : public gs::Behaviour {
    GS_COMPONENT(CharBehavior, gs::Behaviour)
public:
    gs::Ref<gs::Animator> m_Animator;
    float _fMaxHealth = 100.0f;
    float _fCurrentHealth = 100.0f;
    gs::Ref<gs::Image> im_HealthBar;

    void Start() override;
    void ApplyDamagetoOthers(int _val);
};
