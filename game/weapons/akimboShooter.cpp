/*
 * Alternates shots between two muzzles that share one magazine, so a full one of 24 gives 12 shots
 * per hand. Everything but the choice of muzzle is kitShooter's work.
 */
#include "game/weapons/akimboShooter.h"

#include "platform/core/Transform.h"

GS_REGISTER_COMPONENT(akimboShooter)

void akimboShooter::Reflect(gs::TypeBuilder<akimboShooter>& t) {
    t.field("muzzleflash2", &akimboShooter::muzzleflash2).field("nextHand", &akimboShooter::nextHand);
}

akimboShooter::akimboShooter() {
    clipSize = currentammo = 24;
    ammo = 120;
    fireRate = 0.16f;
    reloadTime = 2.2f;
    damage = 20.f;
    inaccuracy = 0.025f;
    aimInaccuracy = 0.012f;
    recoil = 0.8f;
    kickBack = 0.025f;
    aimFOV = 55.f;
    weaponaimFOV = 28.f;
}

gs::GameObject* akimboShooter::muzzle() {
    gs::Transform* m = nextHand == 0 ? muzzleflash.get() : muzzleflash2.get();
    return m ? m->gameObject() : nullptr;
}

void akimboShooter::seatFlashes() {
    seatFlash(muzzleflash.get(), "Muzzle");
    seatFlash(muzzleflash2.get(), "MuzzleLeft");
}

void akimboShooter::shoot() {
    // Hide the other hand's flash so that only the gun that fired shows one.
    gs::Transform* other = nextHand == 0 ? muzzleflash2.get() : muzzleflash.get();
    if (other && other->gameObject()) other->gameObject()->SetActive(false);
    // The base shot asks muzzle() which flash to light, and that depends on nextHand, so the hand
    // may change only after this call.
    kitShooter::shoot();
    nextHand = 1 - nextHand;
}
