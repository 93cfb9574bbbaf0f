/*
 * Wears a prop down through "Damage" and, at zero health, puts the broken template in its place
 * and destroys it.
 */
#include "game/weapons/breakable.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Templates.h"

GS_REGISTER_COMPONENT(breakable)

void breakable::Reflect(gs::TypeBuilder<breakable>& t) {
    t.field("health", &breakable::health)
        .field("brokenTemplate", &breakable::brokenTemplate)
        .field("breakSound", &breakable::breakSound)
        .method("Damage", &breakable::Damage);
}

void breakable::Damage(float amount) {
    if (broken_) return;
    health -= amount;
    if (health > 0.f) return;
    // Set before the swap, so further "Damage" cannot spawn the pieces twice.
    broken_ = true;
    if (!brokenTemplate.empty() && gs::Templates::Exists(brokenTemplate))
        gs::Templates::Instantiate(brokenTemplate, transform()->position(), transform()->rotation());
    gs::World::get().Destroy(gameObject());
}
