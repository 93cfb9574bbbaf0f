#include "game/zombies/explosionForce.h"

GS_REGISTER_COMPONENT(explosionForce)

void explosionForce::Reflect(gs::TypeBuilder<explosionForce>& t) {
    t.field("radius", &explosionForce::radius)
        .field("power", &explosionForce::power)
        .field("waitTime", &explosionForce::waitTime)
        .field("damage", &explosionForce::damage)
        .field("myrotation", &explosionForce::myrotation);
}

void explosionForce::Start() {}
int explosionForce::PickClipIndex(int clipCount) { return clipCount > 1 ? 1 : 0; }
