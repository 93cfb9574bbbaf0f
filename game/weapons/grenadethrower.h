#pragma once
// The arm that throws a grenade: on "throwstuff" it takes one from the selector's count and
// launches one grenade forward along the view.

#include <string>

#include "game/player/PlayerTypes.h"
#include "platform/core/Reflection.h"

class grenadethrower : public gs::Behaviour {
    GS_COMPONENT(grenadethrower, gs::Behaviour)
public:
    std::string grenadeTemplate = "Grenade";
    gs::Ref<gs::Transform> spawnPoint;
    float throwForce = 14.f;
    float upForce = 4.f;
    std::string throwAnim = "throwAnim";
    float throwAnimLength = 0.8f;
    std::string throwSound;

    void throwstuff();
    // Length of the thrower's throw clip (what the weapons wait before coming back).
    float clipLength() const;
    // Shows the throwing arm on `arm` and starts the throw; returns how long it takes (0 without
    // an arm). Every weapon in hand throws its grenades this way.
    static float StartThrow(gs::GameObject* arm);
};
