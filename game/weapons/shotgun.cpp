/*
 * Fills the inherited gun settings in the constructor; at 0.45 s per shell, loading all 8 into an
 * empty gun takes 3.6 s.
 */
#include "game/weapons/shotgun.h"

GS_REGISTER_COMPONENT(shotgun)

void shotgun::Reflect(gs::TypeBuilder<shotgun>&) {}

shotgun::shotgun() {
    clipSize = currentammo = 8;
    ammo = 48;
    fireRate = 0.85f;   // pumping
    reloadTime = 0.45f; // per shell
    shellByShell = true;
    automatic = false;
    damage = 16.f;
    projectilecount = 8;
    range = 40.f;
    force = 120.f;
    inaccuracy = 0.07f;
    aimInaccuracy = 0.05f;
    recoil = 3.f;
    kickBack = 0.07f;
    aimFOV = 55.f;
    weaponaimFOV = 28.f;
}
