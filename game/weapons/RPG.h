#pragma once
// Rocket launcher: launches a rocket that flies and explodes instead of firing a bullet.

#include <string>

#include "game/weapons/kitShooter.h"

class RPG : public kitShooter {
    GS_COMPONENT(RPG, kitShooter)
public:
    RPG();
    int weaponType() const override { return 7; }

    std::string rocketTemplate = "Rocket";
    // The rocket shown on the launcher while loaded.
    gs::Ref<gs::Transform> loadedRocket;

protected:
    void shoot() override;
    // The rocket on the launcher shows while one is loaded.
    void onFireHeld(bool held) override;
};
