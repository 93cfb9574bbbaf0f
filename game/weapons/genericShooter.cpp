/*
 * Gives the rifle its starting stats and leaves all behaviour to kitShooter; 30 rounds at 0.1 s
 * last about 3 s.
 */
#include "game/weapons/genericShooter.h"

GS_REGISTER_COMPONENT(genericShooter)

void genericShooter::Reflect(gs::TypeBuilder<genericShooter>&) {}

genericShooter::genericShooter() {
    clipSize = currentammo = 30;
    ammo = 180;
    fireRate = 0.1f;
    reloadTime = 2.f;
    damage = 25.f;
    inaccuracy = 0.02f;
    aimInaccuracy = 0.006f;
    recoil = 1.f;
    kickBack = 0.02f;
    aimFOV = 45.f;
    weaponaimFOV = 20.f;
}
