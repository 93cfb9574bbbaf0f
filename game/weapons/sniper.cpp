#include "game/weapons/sniper.h"

GS_REGISTER_COMPONENT(sniper)

void sniper::Reflect(gs::TypeBuilder<sniper>&) {}

sniper::sniper() {
    clipSize = currentammo = 5;
    ammo = 40;
    fireRate = 1.3f; // working the bolt
    reloadTime = 3.f;
    damage = 100.f;
    range = 300.f;
    force = 600.f;
    automatic = false;
    inaccuracy = 0.05f;  // from the hip
    aimInaccuracy = 0.f; // through the scope
    recoil = 4.f;
    kickBack = 0.08f;
    aimFOV = 18.f;
    weaponaimFOV = 10.f;
}
