#include "game/weapons/barrel.h"

GS_REGISTER_COMPONENT(barrel)

void barrel::Reflect(gs::TypeBuilder<barrel>& t) {
    t.field("health", &barrel::health).method("Damage", &barrel::Damage).method("Explode", &barrel::Explode);
}
void barrel::Damage(float) {}
void barrel::Explode() {}
