/*
 * Sets up a fast gun that may fire only at full spin. onFireHeld moves the shared spin value up or
 * down each time it is called, and readyToFire adds that value to the base class's own conditions.
 */
#include "game/weapons/minigun.h"

#include "game/weapons/WeaponKit.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

GS_REGISTER_COMPONENT(minigun)

void minigun::Reflect(gs::TypeBuilder<minigun>& t) {
    t.field("spinUpTime", &minigun::spinUpTime)
        .field("spinDownTime", &minigun::spinDownTime)
        .field("spin", &minigun::spin)
        .field("barrels", &minigun::barrels)
        .field("barrelSpeed", &minigun::barrelSpeed)
        .field("spinSound", &minigun::spinSound);
}

minigun::minigun() {
    clipSize = currentammo = 150;
    ammo = 600;
    fireRate = 0.05f;
    reloadTime = 4.f;
    damage = 18.f;
    inaccuracy = 0.035f;
    aimInaccuracy = 0.02f;
    recoil = 0.6f;
    kickBack = 0.01f;
    aimFOV = 55.f;
    weaponaimFOV = 28.f;
}

bool minigun::readyToFire() const { return spin >= 1.f && kitShooter::readyToFire(); }

void minigun::onFireHeld(bool held) {
    float dt = gs::Time::deltaTime();
    float before = spin;
    // The step is this frame's share of the whole run-up: 0.03 s of 0.6 s adds 0.05, so about 20
    // frames reach 1.
    spin = held ? gs::Mathf::MoveTowards(spin, 1.f, dt / spinUpTime) : gs::Mathf::MoveTowards(spin, 0.f, dt / spinDownTime);
    if (barrels) barrels->Rotate({0.f, 0.f, barrelSpeed * spin * dt});
    // Pulling the trigger while the barrels still coast plays nothing.
    if (held && before == 0.f && spin > 0.f) weaponkit::playOnce(myAudioSource.get(), spinSound);
}
