#pragma once
// Two pistols fired in turn from alternating muzzles.

#include "game/weapons/kitShooter.h"

class akimboShooter : public kitShooter {
    GS_COMPONENT(akimboShooter, kitShooter)
public:
    akimboShooter();
    int weaponType() const override { return 2; }
};
