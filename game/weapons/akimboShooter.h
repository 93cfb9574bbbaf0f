#pragma once
// Two pistols fired in turn, each from its own muzzle.

#include "game/weapons/kitShooter.h"

class akimboShooter : public kitShooter {
    GS_COMPONENT(akimboShooter, kitShooter)
public:
    akimboShooter();
    int weaponType() const override { return 2; }

    gs::Ref<gs::Transform> muzzleflash2;
    // Which hand fires next: 0 right, 1 left.
    int nextHand = 0;

protected:
    void shoot() override;
    void seatFlashes() override;
    gs::GameObject* muzzle() override;
};
