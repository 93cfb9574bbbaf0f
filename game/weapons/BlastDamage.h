#pragma once
// What every explosion of the kit does to its surroundings: a killing-grade blow to each living
// zombie in the radius, an explosion push to rigid bodies and the optional "Damage" to everything
// else (the player's hit points, barrels, breakable props).

#include <glm/vec3.hpp>

#include <string>

class BlastDamage {
public:
    struct Blast {
        glm::vec3 centre{0.f};
        float radius = 6.f;
        float power = 800.f;
        float zombieDamage = 100.f; // 0: zombies are left to the effect (the rocket's trigger)
        int shotNumber = 10;
        float propDamage = 150.f;
        std::string effectTemplate; // spawned at the centre when it exists
        std::string sound;
    };
    // Returns how many zombies were hurt.
    static int Explode(const Blast& blast);
};
