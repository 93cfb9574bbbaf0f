#pragma once
// A door whose parts burst open the first time a zombie walks into its trigger.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace gs {
class Rigidbody;
}

class DoorsOpen : public gs::Behaviour {
    GS_COMPONENT(DoorsOpen, gs::Behaviour)
public:
    std::vector<gs::Ref<gs::Rigidbody>> _rb;
    bool _isOpened = false;
    float _fForceVal = 500.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(gs::Collider* other) override;
    void Blast();

private:
    void findBodies();
};
