#pragma once
// Rocket launcher: launches a rocket instead of a bullet.

#include "game/weapons/kitShooter.h"

class RPG : public kitShooter {
    GS_COMPONENT(RPG, kitShooter)
public:
    RPG();
    int weaponType() const override { return 7; }
};
