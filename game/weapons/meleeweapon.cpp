/*
 * Plays a melee swing and lands its blow a moment later. StartStrike wakes the arm and messages
 * it; melee then starts clip and sound and queues strike by name, and strike hands the hit to the
 * firer.
 */
#include "game/weapons/meleeweapon.h"

#include "game/weapons/WeaponKit.h"
#include "game/weapons/raycastfire.h"

GS_REGISTER_COMPONENT(meleeweapon)

void meleeweapon::Reflect(gs::TypeBuilder<meleeweapon>& t) {
    using M = meleeweapon;
    t.field("firer", &M::firer)
        .field("meleeAnim", &M::meleeAnim)
        .field("meleeAnimLength", &M::meleeAnimLength)
        .field("hitDelay", &M::hitDelay)
        .field("swingSound", &M::swingSound)
        .method("melee", &M::melee)
        .method("strike", &M::strike);
}

// The arm is activated before it is messaged; without a meleeweapon on it the returned time is 0.
float meleeweapon::StartStrike(gs::GameObject* arm) {
    arm->SetActive(true);
    arm->SendMessage("melee", {}, false);
    auto* m = arm->GetComponent<meleeweapon>();
    return m ? m->clipLength() : 0.f;
}

float meleeweapon::clipLength() const {
    // A model with its own clip player says how long its clip is; a bare one uses the setting.
    return weaponkit::length(gameObject(), meleeAnim, meleeAnimLength);
}

void meleeweapon::melee() {
    weaponkit::play(gameObject(), meleeAnim);
    weaponkit::playOnce(gameObject(), swingSound);
    Invoke("strike", hitDelay);
}

void meleeweapon::strike() {
    if (firer) firer->fireMelee();
}
