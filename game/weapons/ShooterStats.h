#pragma once
// The weapons kit's typed view of the stats the weapon catalogue gives a gun: one struct for
// every shooter, the guns (kitShooter and each of its kinds) and the flamethrower. Each
// shooter's fields are named here in code, so a shooter that lacks one does not compile, and
// an object without a shooter is reported to the caller instead of skipped.

#include <optional>

namespace gs {
class GameObject;
}

struct ShooterStats {
    float damage = 0.f;
    float range = 0.f;
    int magazine = 0; // the clip size; a fresh magazine is full
    int reserve = 0;
    int pellets = 1;
    float fireRate = 0.f; // seconds between shots
    float recoil = 0.f;
    float spread = 0.f; // from the hip; aiming keeps a quarter of it

    // The stats of the shooter on a gun object, as it holds them; none when it has no shooter.
    // The flamethrower has no fire rate or recoil of its own: those read as 0.
    static std::optional<ShooterStats> of(const gs::GameObject* gun);
    // Gives the gun object's shooter these stats (the flamethrower keeps its fuel as floats and
    // takes no fire rate, recoil or aiming spread); false when the object has no shooter.
    bool applyTo(gs::GameObject* gun) const;
};
