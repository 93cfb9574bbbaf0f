#include "game/player/playerrotate.h"

GS_REGISTER_COMPONENT(playerrotate)

void playerrotate::Reflect(gs::TypeBuilder<playerrotate>& t) {
    t.field("sensitivityX", &playerrotate::sensitivityX)
        .field("aimSens", &playerrotate::aimSens)
        .field("normalSens", &playerrotate::normalSens)
        .field("rotationX", &playerrotate::rotationX)
        .field("speed", &playerrotate::speed)
        .field("smooth", &playerrotate::smooth);
}

void playerrotate::Update() {}
