#pragma once
// Rotary gun: the barrels spin up while the trigger is held and fire very fast once at speed.

#include "game/weapons/kitShooter.h"

class minigun : public kitShooter {
    GS_COMPONENT(minigun, kitShooter)
public:
    minigun();
    int weaponType() const override { return 6; }

    float spinUpTime = 0.6f;
    float spinDownTime = 1.2f;
    // 0 still, 1 at firing speed.
    float spin = 0.f;
    gs::Ref<gs::Transform> barrels;
    float barrelSpeed = 1440.f; // degrees per second at full speed
    std::string spinSound;

protected:
    bool readyToFire() const override;
    void onFireHeld(bool held) override;
};
