#pragma once
// The kit's melee blow for the guns: on "melee" it swings and, a moment later, strikes through
// the weapon's firer.

#include <string>

#include "game/player/PlayerTypes.h"
#include "platform/core/Reflection.h"

class raycastfire;

class meleeweapon : public gs::Behaviour {
    GS_COMPONENT(meleeweapon, gs::Behaviour)
public:
    gs::Ref<raycastfire> firer;
    std::string meleeAnim = "melee";
    float meleeAnimLength = 0.6f;
    float hitDelay = 0.25f;
    std::string swingSound;

    void melee();
    void strike();
    float clipLength() const;
    // Shows the melee arm on `arm` and starts the strike; returns how long it takes.
    static float StartStrike(gs::GameObject* arm);
};
