#include "game/weapons/grenade.h"

#include <glm/geometric.hpp>

#include "game/player/PlayerPlatform.h"
#include "game/weapons/BlastDamage.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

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
    if (PlayerPlatform::HasRigidbody(gameObject()) || glm::length(velocity) == 0.f) return;
    // No body to fly it: a simple arc that bounces on the floor.
    float dt = gs::Time::deltaTime();
    velocity.y -= gravity * dt;
    glm::vec3 p = transform()->position() + velocity * dt;
    RayHit hit = PlayerPlatform::Raycast(transform()->position(), glm::normalize(velocity), glm::length(velocity * dt));
    if (hit.hit) {
        p = hit.point + hit.normal * 0.05f;
        velocity = glm::reflect(velocity, hit.normal) * 0.4f;
    } else if (p.y < PlayerPlatform::fallbackFloor + 0.05f) {
        p.y = PlayerPlatform::fallbackFloor + 0.05f;
        velocity = glm::vec3(velocity.x * 0.5f, -velocity.y * 0.35f, velocity.z * 0.5f);
        if (glm::length(velocity) < 0.2f) velocity = glm::vec3(0.f);
    }
    transform()->position(p);
}

void grenade::Explode() {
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
