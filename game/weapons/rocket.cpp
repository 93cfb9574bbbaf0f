/*
 * Flies a projectile forward and ends it in a single blast. Update looks along the coming step
 * before moving, hurts a zombie it meets and passes the contact point to Explode, which fills in
 * the blast settings and removes the object.
 */
#include "game/weapons/rocket.h"

#include "game/weapons/BlastDamage.h"
#include "game/zombies/ZombieBehavior.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

GS_REGISTER_COMPONENT(rocket)

void rocket::Reflect(gs::TypeBuilder<rocket>& t) {
    using R = rocket;
    t.field("speed", &R::speed)
        .field("lifeTime", &R::lifeTime)
        .field("radius", &R::radius)
        .field("power", &R::power)
        .field("damage", &R::damage)
        .field("propDamage", &R::propDamage)
        .field("mask", &R::mask)
        .field("explosionTemplate", &R::explosionTemplate)
        .field("explosionSound", &R::explosionSound);
}

void rocket::Start() { age_ = 0.f; }

void rocket::Update() {
    if (exploded_) return;
    float dt = gs::Time::deltaTime();
    age_ += dt;
    glm::vec3 from = transform()->position();
    glm::vec3 dir = transform()->forward();
    float step = speed * dt;
    gs::RaycastHit hit;
    // The ray covers exactly this frame's travel, so thin walls are not skipped: at speed 40, a
    // 0.02 s frame checks 0.8 units ahead.
    if (gs::Physics::Raycast(from, dir, hit, step, mask, gs::QueryTriggerInteraction::Ignore) && hit.collider) {
        gs::GameObject* obj = hit.gameObject();
        // The first contact decides: a zombie touched takes the killing blow, even a dead one.
        if (obj->tag().find("Zombie") != std::string::npos)
            if (auto* zb = obj->GetComponentInParent<ZombieBehavior>()) zb->ApplyDamage(damage, 10);
        Explode(hit.point);
        return;
    }
    transform()->position(from + dir * step);
    // A rocket that meets nothing still explodes, when its time runs out or it falls below -50.
    if (age_ >= lifeTime || transform()->position().y < -50.f) Explode(transform()->position());
}

void rocket::Explode(const glm::vec3& at) {
    if (exploded_) return;
    // Raised before the blast goes off, so a second call, or another Update before the object is
    // gone, does nothing.
    exploded_ = true;
    BlastDamage::Blast b;
    b.centre = at;
    b.radius = radius;
    b.power = power;
    // Zombies around the impact are the rocket trigger's business (its effect template carries it).
    b.zombieDamage = 0.f;
    b.shotNumber = 10;
    b.propDamage = propDamage;
    b.effectTemplate = explosionTemplate;
    b.sound = explosionSound;
    BlastDamage::Explode(b);
    gs::World::get().Destroy(gameObject());
}
