#pragma once
// An exploding barrel (collider tagged "Barrel"): bullets and blasts wear it down; at zero it
// explodes like a grenade and is gone.

#include <string>

#include "game/player/PlayerTypes.h"
#include "platform/core/Reflection.h"

class barrel : public gs::Behaviour {
    GS_COMPONENT(barrel, gs::Behaviour)
public:
    float health = 30.f;
    float radius = 7.f;
    float power = 1000.f;
    float damage = 100.f;
    float propDamage = 150.f;
    float chainDelay = 0.15f; // a barrel set off by another goes up a moment later
    std::string explosionTemplate = "Explosion";
    std::string explosionSound;

    void Damage(float amount);
    void Explode();

private:
    bool exploded_ = false;
};
