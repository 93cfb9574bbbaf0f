#include "game/weapons/raycastfire.h"

GS_REGISTER_COMPONENT(raycastfire)

void raycastfire::Reflect(gs::TypeBuilder<raycastfire>& t) {
    t.field("damage", &raycastfire::damage)
        .field("range", &raycastfire::range)
        .field("force", &raycastfire::force)
        .field("inaccuracy", &raycastfire::inaccuracy)
        .field("projectilecount", &raycastfire::projectilecount)
        .field("mask", &raycastfire::mask)
        .field("isShooting", &raycastfire::isShooting)
        .method("firebullet", &raycastfire::firebullet)
        .method("fireMelee", &raycastfire::fireMelee);
}

void raycastfire::firebullet() {}
void raycastfire::fireMelee() {}
bool raycastfire::shootRay(const glm::vec3&) { return false; }
void raycastfire::target() {}
void raycastfire::Update() {}
