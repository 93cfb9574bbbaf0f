#pragma once
// A thrown grenade: flies, bounces, and after its fuse explodes, hurting every zombie in its
// radius and sending "Damage" to everything else.

#include <glm/vec3.hpp>

#include <string>

#include "game/player/PlayerTypes.h"
#include "platform/core/Reflection.h"

class grenade : public gs::Behaviour {
    GS_COMPONENT(grenade, gs::Behaviour)
public:
    float fuse = 2.5f;
    float radius = 6.f;
    float power = 800.f;
    float damage = 100.f;     // to zombies
    float propDamage = 150.f; // "Damage" to the rest
    std::string explosionTemplate = "Explosion";
    std::string explosionSound;
    glm::vec3 velocity{0.f}; // used when the grenade has no rigid body
    float gravity = 9.81f;

    void Explode();
    void Start() override;
    void Update() override;

private:
    bool exploded_ = false;
};
