#pragma once
// Bolt-action rifle: one heavy, precise shot, deep zoom.

#include "game/weapons/kitShooter.h"

class sniper : public kitShooter {
    GS_COMPONENT(sniper, kitShooter)
public:
    sniper();
    int weaponType() const override { return 3; }
};
