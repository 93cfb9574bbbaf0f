/*
 * Applies one explosion in stages: it gathers what the sphere touches, hurts the living zombies,
 * then pushes bodies and sends "Damage" to the rest. When the named effect template exists it is
 * spawned first, and the last two stages are left to it. Barrels and grenades fill in a Blast and
 * call this just before they are destroyed.
 */
#include "game/weapons/BlastDamage.h"

#include <algorithm>
#include <vector>

#include "game/zombies/ZombieBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/data/Templates.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

int BlastDamage::Explode(const Blast& b) {
    // An explosion effect (explosionForce) pushes bodies and sends "Damage" itself; without one
    // the blast does both here.
    bool effect = !b.effectTemplate.empty() && gs::Templates::Exists(b.effectTemplate);
    if (effect) gs::Templates::Instantiate(b.effectTemplate, b.centre, gs::Quaternion::identity());
    std::vector<ZombieBehavior*> zombies;
    std::vector<gs::GameObject*> others;
    const std::vector<gs::Collider*> touched =
        gs::Physics::OverlapSphere(b.centre, b.radius, gs::Physics::AllLayers, gs::QueryTriggerInteraction::Ignore);
    for (gs::Collider* c : touched) {
        gs::GameObject* o = c ? c->gameObject() : nullptr;
        if (!o) continue;
        // A zombie can carry several colliders, so it is listed once and takes a single blow.
        // Objects under a zombie never reach the other list and so get no "Damage" message.
        if (auto* zb = o->GetComponentInParent<ZombieBehavior>()) {
            if (std::find(zombies.begin(), zombies.end(), zb) == zombies.end()) zombies.push_back(zb);
        } else if (std::find(others.begin(), others.end(), o) == others.end()) {
            others.push_back(o);
        }
    }
    int hurt = 0;
    for (ZombieBehavior* zb : zombies) {
        // Zombies already dead are neither hit nor counted, and with zombieDamage 0 the result is
        // 0.
        if (b.zombieDamage > 0.f && zb->mf_Currenthealth > 0.f) {
            zb->ApplyDamage(b.zombieDamage, b.shotNumber);
            ++hurt;
        }
    }
    if (effect) return hurt;
    // Bodies (ragdolls included) fly after the blow, so dead ones are thrown as well.
    for (gs::Collider* c : touched) {
        gs::Rigidbody* rb = c ? c->GetComponentInParent<gs::Rigidbody>() : nullptr;
        if (rb && !rb->isKinematic()) rb->AddExplosionForce(b.power, b.centre, b.radius, 3.f, gs::ForceMode::Impulse);
    }
    for (gs::GameObject* o : others)
        if (!o->destroyPending()) o->SendMessageUpwards("Damage", b.propDamage, false);
    return hurt;
}
