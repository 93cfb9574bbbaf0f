#include "game/zombies/explosionForce.h"

#include "platform/core/Random.h"

GS_REGISTER_COMPONENT(explosionForce)

void explosionForce::Reflect(gs::TypeBuilder<explosionForce>& t) {
    t.field("radius", &explosionForce::radius)
        .field("power", &explosionForce::power)
        .field("waitTime", &explosionForce::waitTime)
        .field("damage", &explosionForce::damage)
        .field("myrotation", &explosionForce::myrotation);
}

void explosionForce::Start() {}
int explosionForce::PickClipIndex(int clipCount) {
    // The first clip is kept for other uses of the set; with one clip there is nothing else.
    return clipCount > 1 ? gs::Random::Range(1, clipCount) : 0;
}
