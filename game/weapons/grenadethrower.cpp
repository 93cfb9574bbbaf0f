#include "game/weapons/grenadethrower.h"

#include <algorithm>

#include "game/player/weaponselector.h"
#include "game/weapons/WeaponKit.h"
#include "game/weapons/grenade.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/data/Templates.h"
#include "platform/physics/Rigidbody.h"

GS_REGISTER_COMPONENT(grenadethrower)

void grenadethrower::Reflect(gs::TypeBuilder<grenadethrower>& t) {
    using G = grenadethrower;
    t.field("grenadeTemplate", &G::grenadeTemplate)
        .field("spawnPoint", &G::spawnPoint)
        .field("throwForce", &G::throwForce)
        .field("upForce", &G::upForce)
        .field("throwAnim", &G::throwAnim)
        .field("throwAnimLength", &G::throwAnimLength)
        .field("throwSound", &G::throwSound)
        .method("throwstuff", &G::throwstuff);
}

float grenadethrower::StartThrow(gs::GameObject* arm) {
    if (!arm) return 0.f;
    arm->SetActive(true);
    arm->SendMessage("throwstuff", {}, true);
    auto* g = arm->GetComponent<grenadethrower>();
    return g ? g->clipLength() : 0.f;
}

float grenadethrower::clipLength() const {
    // A model with its own clip player says how long its clip is; a bare one uses the setting.
    return weaponkit::length(gameObject(), throwAnim, throwAnimLength);
}

void grenadethrower::throwstuff() {
    // The keyboard throw does not look at the count; it never goes below none.
    if (auto* sel = weaponselector::_instance.get()) sel->grenade = std::max(0, sel->grenade - 1);
    weaponkit::play(gameObject(), throwAnim);
    weaponkit::playOnce(gameObject(), throwSound);
    gs::Transform* from = spawnPoint ? spawnPoint.get() : transform();
    glm::vec3 pos = from->position() + from->forward() * 0.5f;
    glm::vec3 vel = from->forward() * throwForce + glm::vec3(0.f, upForce, 0.f);
    gs::GameObject* g = nullptr;
    if (gs::Templates::Exists(grenadeTemplate)) {
        g = gs::Templates::Instantiate(grenadeTemplate, pos, from->rotation());
    } else {
        g = gs::GameObject::Create("Grenade");
        g->transform()->position(pos);
        g->AddComponent<grenade>();
    }
    if (!g) return;
    // A grenade with a body flies on it; a bare one flies its own arc.
    auto* rb = g->GetComponent<gs::Rigidbody>();
    if (rb && !rb->isKinematic())
        rb->velocity(vel);
    else if (auto* gr = g->GetComponent<grenade>())
        gr->velocity = vel;
}
