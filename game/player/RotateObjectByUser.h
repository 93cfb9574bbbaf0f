#pragma once
// Turntable preview: a horizontal drag spins the object, which eases towards the dragged turn.

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Reflection.h"

class RotateObjectByUser : public gs::Behaviour {
    GS_COMPONENT(RotateObjectByUser, gs::Behaviour)
public:
    gs::Ref<gs::GameObject> _temp;
    gs::Ref<gs::GameObject> _parentToRotateByUser;
    glm::quat startRot{1.f, 0.f, 0.f, 0.f};
    bool canRotate = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
