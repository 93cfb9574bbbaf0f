#pragma once
// Assault rifle: automatic, medium damage.

#include "game/weapons/kitShooter.h"

class genericShooter : public kitShooter {
    GS_COMPONENT(genericShooter, kitShooter)
public:
    genericShooter();
    int weaponType() const override { return 1; }
};
