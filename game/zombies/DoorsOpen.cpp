#include "game/zombies/DoorsOpen.h"

#include "platform/app/Input.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

GS_REGISTER_COMPONENT(DoorsOpen)

void DoorsOpen::Reflect(gs::TypeBuilder<DoorsOpen>& t) {
    t.field("_rb", &DoorsOpen::_rb)
        .field("_isOpened", &DoorsOpen::_isOpened)
        .field("_fForceVal", &DoorsOpen::_fForceVal)
        .method("Blast", &DoorsOpen::Blast);
}

// A generated door makes its planks on Awake, after the scene data was read, so the list fills
// itself from the bodies below the door when the data leaves it empty.
void DoorsOpen::findBodies() {
    if (!_rb.empty()) return;
    for (gs::Rigidbody* rb : gameObject()->GetComponentsInChildren<gs::Rigidbody>(true)) _rb.emplace_back(rb);
}

void DoorsOpen::Awake() { findBodies(); }

void DoorsOpen::Start() { findBodies(); }

void DoorsOpen::Update() {
    // A desktop test input; phones have no such key.
    if (gs::Input::GetKeyDown(gs::KeyCode::B)) Blast();
}

void DoorsOpen::OnTriggerEnter(gs::Collider* other) {
    if (!other || other->tag().find("Zombie") == std::string::npos) return;
    if (_isOpened) return;
    _isOpened = true;
    Blast();
}

void DoorsOpen::Blast() {
    const glm::vec3 centre = transform()->position();
    for (auto& ref : _rb) {
        gs::Rigidbody* rb = ref.get();
        if (!rb) continue;
        rb->useGravity(true);
        rb->isKinematic(false);
        rb->AddExplosionForce(gs::Random::Range(_fForceVal, _fForceVal + 50.0f), centre, 5.0f, 2.0f);
    }
}
