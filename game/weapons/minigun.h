#pragma once
// Rotary gun: spins up before it fires, very fast afterwards.

#include "game/weapons/kitShooter.h"

class minigun : public kitShooter {
    GS_COMPONENT(minigun, kitShooter)
public:
    minigun();
    int weaponType() const override { return 6; }
};
