#pragma once
// The ray firer on each weapon's ray-firer child, pointing along the view: resolves shots and
// melee strikes, and every frame targets what lies under the crosshair (red over zombies and
// barrels, enemy health bar, outline, auto-shoot).

#include <glm/vec3.hpp>

#include <functional>
#include <string>

#include "game/player/PlayerTypes.h"
#include "platform/core/Reflection.h"

class raycastfire : public gs::Behaviour {
    GS_COMPONENT(raycastfire, gs::Behaviour)
public:
    float damage = 20.f;
    float range = 100.f;
    float force = 200.f;
    float inaccuracy = 0.02f;
    int projectilecount = 1;
    int mask = ~0;
    gs::Ref<gs::GameObject> zombieObj_Outline;
    bool isShooting = false;
    // Last hit of the targeting ray.
    struct Hit {
        bool hit = false;
        glm::vec3 point{0.f};
        glm::vec3 normal{0.f};
        float distance = 0.f;
        gs::Ref<gs::GameObject> collider;
    } Updatehit;
    // Impact effect template spawned where a bullet lands (empty: none).
    std::string impactTemplate;

    void firebullet();
    void fireMelee();
    // Resolves one shot along `dir` from the firer: zombie damage by collider tag, a push for
    // rigid bodies, "Damage" to breakable props. Returns whether something was hit.
    bool shootRay(const glm::vec3& dir);
    void target();
    static bool BulletDamage(const std::string& tag, float weaponDamage, float& outDamage, int& outShot);

    void Update() override;
};
