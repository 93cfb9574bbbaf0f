/*
 * Copies stats between the plain struct and whichever shooter a gun object carries, trying
 * kitShooter first and flamethrower second in both directions.
 */
#include "game/weapons/ShooterStats.h"

#include "game/player/flamethrower.h"
#include "game/weapons/kitShooter.h"
#include "platform/core/GameObject.h"

std::optional<ShooterStats> ShooterStats::of(const gs::GameObject* gun) {
    if (!gun) return std::nullopt;
    if (const kitShooter* s = gun->GetComponent<kitShooter>())
        return ShooterStats{s->damage, s->range, s->clipSize, s->ammo, s->projectilecount, s->fireRate, s->recoil, s->inaccuracy};
    // The casts drop fractions, so a fuel reserve of 37.8 reads as 37.
    if (const flamethrower* f = gun->GetComponent<flamethrower>())
        return ShooterStats{f->damage, f->range, f->clipSize, int(f->ammo), int(f->projectilecount), 0.f, 0.f, f->inaccuracy};
    return std::nullopt;
}

bool ShooterStats::applyTo(gs::GameObject* gun) const {
    if (!gun) return false;
    if (kitShooter* s = gun->GetComponent<kitShooter>()) {
        s->damage = damage;
        s->range = range;
        s->clipSize = magazine;
        // Applying stats always fills the magazine, whatever was left in it, so writing back the
        // result of of() also reloads the gun.
        s->currentammo = magazine;
        s->ammo = reserve;
        s->projectilecount = pellets;
        s->fireRate = fireRate;
        s->recoil = recoil;
        // A spread of 0.02 from the hip becomes 0.005 when aiming.
        s->aimInaccuracy = spread * 0.25f;
        s->inaccuracy = spread;
        return true;
    }
    if (flamethrower* f = gun->GetComponent<flamethrower>()) {
        f->damage = damage;
        f->range = range;
        f->clipSize = magazine;
        f->currentammo = float(magazine);
        f->ammo = float(reserve);
        f->projectilecount = float(pellets);
        f->inaccuracy = spread;
        return true;
    }
    return false;
}
