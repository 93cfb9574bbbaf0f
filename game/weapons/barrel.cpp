#include "game/weapons/barrel.h"

#include "game/weapons/BlastDamage.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

GS_REGISTER_COMPONENT(barrel)

void barrel::Reflect(gs::TypeBuilder<barrel>& t) {
    using B = barrel;
    t.field("health", &B::health)
        .field("radius", &B::radius)
        .field("power", &B::power)
        .field("damage", &B::damage)
        .field("propDamage", &B::propDamage)
        .field("chainDelay", &B::chainDelay)
        .field("explosionTemplate", &B::explosionTemplate)
        .field("explosionSound", &B::explosionSound)
        .method("Damage", &B::Damage)
        .method("Explode", &B::Explode);
}

void barrel::Damage(float amount) {
    if (exploded_ || health <= 0.f) return;
    health -= amount;
    if (health <= 0.f) {
        // A moment's delay lets a row of barrels go up one after another instead of all at once.
        if (chainDelay > 0.f)
            Invoke("Explode", chainDelay);
        else
            Explode();
    }
}

void barrel::Explode() {
    if (exploded_) return;
    exploded_ = true;
    health = 0.f;
    BlastDamage::Blast b;
    b.centre = transform()->position();
    b.radius = radius;
    b.power = power;
    b.zombieDamage = damage;
    b.shotNumber = 10;
    b.propDamage = propDamage;
    b.effectTemplate = explosionTemplate;
    b.sound = explosionSound;
    // Our own "Damage" from the blast must not reach us again.
    gameObject()->SetActive(false);
    BlastDamage::Explode(b);
    gs::World::get().Destroy(gameObject());
}
