#pragma once
// A rocket from the launcher: flies straight, and on its first contact kills the zombie it
// touched (any tag containing "Zombie") and explodes.

#include <glm/vec3.hpp>

#include <string>

#include "game/player/PlayerTypes.h"
#include "platform/core/Reflection.h"

class rocket : public gs::Behaviour {
    GS_COMPONENT(rocket, gs::Behaviour)
public:
    float speed = 40.f;
    float lifeTime = 6.f;
    float radius = 6.f;
    float power = 1000.f;
    float damage = 101.f;
    float propDamage = 150.f;
    int mask = ~0;
    std::string explosionTemplate = "RocketExplosion";
    std::string explosionSound;

    void Explode(const glm::vec3& at);
    void Start() override;
    void Update() override;

private:
    float age_ = 0.f;
    bool exploded_ = false;
};
