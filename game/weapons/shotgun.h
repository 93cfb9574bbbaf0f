#pragma once
// Pump gun: a spread of pellets, reloaded shell by shell.

#include "game/weapons/kitShooter.h"

class shotgun : public kitShooter {
    GS_COMPONENT(shotgun, kitShooter)
public:
    shotgun();
    int weaponType() const override { return 4; }
};
