#include "game/weapons/breakable.h"

GS_REGISTER_COMPONENT(breakable)

void breakable::Reflect(gs::TypeBuilder<breakable>& t) {
    t.field("health", &breakable::health).method("Damage", &breakable::Damage);
}
void breakable::Damage(float) {}
