/*
 * Flies a grenade until its fuse runs out, then hands its settings to BlastDamage and destroys the
 * object. A non-kinematic rigid body does the flying if there is one; otherwise Update moves the
 * grenade along its own arc from velocity.
 */
#include "game/weapons/grenade.h"

#include <glm/geometric.hpp>

#include "game/weapons/BlastDamage.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

GS_REGISTER_COMPONENT(grenade)

void grenade::Reflect(gs::TypeBuilder<grenade>& t) {
    using G = grenade;
    t.field("fuse", &G::fuse)
        .field("radius", &G::radius)
        .field("power", &G::power)
        .field("damage", &G::damage)
        .field("propDamage", &G::propDamage)
        .field("explosionTemplate", &G::explosionTemplate)
        .field("explosionSound", &G::explosionSound)
        .field("velocity", &G::velocity)
        .field("gravity", &G::gravity)
        .method("Explode", &G::Explode);
}

void grenade::Start() { Invoke("Explode", fuse); }

void grenade::Update() {
    auto* rb = GetComponent<gs::Rigidbody>();
    // Zero velocity means at rest: returning before gravity is added keeps a settled grenade
    // still.
    if ((rb && !rb->isKinematic()) || glm::length(velocity) == 0.f) return;
    // No body to fly it: a simple arc that bounces off what it meets, losing speed each time.
    float dt = gs::Time::deltaTime();
    velocity.y -= gravity * dt;
    glm::vec3 p = transform()->position() + velocity * dt;
    gs::RaycastHit hit;
    // The ray covers just this frame's step, so a fast grenade cannot pass through a thin wall
    // between two frames.
    if (gs::Physics::Raycast(transform()->position(), glm::normalize(velocity), hit, glm::length(velocity * dt),
                             gs::Physics::DefaultRaycastLayers, gs::QueryTriggerInteraction::Ignore)) {
        p = hit.point + hit.normal * 0.05f;
        velocity = glm::reflect(velocity, hit.normal) * 0.4f;
        // Tested only at a bounce, so a slow moment at the top of the arc does not stop the
        // flight. Hitting a floor at 5 leaves 2, and if each fall regains its speed, then 0.8,
        // 0.32 and 0.128, which counts as rest.
        if (glm::length(velocity) < 0.2f) velocity = glm::vec3(0.f);
    }
    transform()->position(p);
}

void grenade::Explode() {
    // Explode is also callable by name, so the fuse may not be the only trigger; the blast happens
    // once.
    if (exploded_) return;
    exploded_ = true;
    BlastDamage::Blast b;
    b.centre = transform()->position();
    b.radius = radius;
    b.power = power;
    b.zombieDamage = damage;
    b.shotNumber = 10;
    b.propDamage = propDamage;
    b.effectTemplate = explosionTemplate;
    b.sound = explosionSound;
    BlastDamage::Explode(b);
    gs::World::get().Destroy(gameObject());
}
