#pragma once
// Heavy slug gun: slow, hard-hitting single shots.

#include "game/weapons/kitShooter.h"

class slugger : public kitShooter {
    GS_COMPONENT(slugger, kitShooter)
public:
    slugger();
    int weaponType() const override { return 8; }
};
