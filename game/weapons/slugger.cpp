/*
 * Fills in kitShooter's settings for a single-shot gun; six rounds at 0.6 s apart take 3 s from
 * first to last.
 */
#include "game/weapons/slugger.h"

GS_REGISTER_COMPONENT(slugger)

void slugger::Reflect(gs::TypeBuilder<slugger>&) {}

slugger::slugger() {
    clipSize = currentammo = 6;
    ammo = 36;
    fireRate = 0.6f;
    reloadTime = 2.4f;
    damage = 60.f;
    range = 80.f;
    force = 500.f;
    automatic = false;
    inaccuracy = 0.015f;
    aimInaccuracy = 0.004f;
    recoil = 3.5f;
    kickBack = 0.09f;
    aimFOV = 45.f;
    weaponaimFOV = 22.f;
}
