#include "game/player/flamethrower.h"

GS_REGISTER_COMPONENT(flamethrower)

void flamethrower::Reflect(gs::TypeBuilder<flamethrower>& t) {
    t.field("ammo", &flamethrower::ammo)
        .field("currentammo", &flamethrower::currentammo)
        .field("clipSize", &flamethrower::clipSize)
        .field("_canShoot", &flamethrower::_canShoot)
        .method("setThrowGrenade", &flamethrower::setThrowGrenade)
        .method("StartFlameThrowerSound", &flamethrower::StartFlameThrowerSound)
        .method("doRetract", &flamethrower::doRetract)
        .method("doNormal", &flamethrower::doNormal)
        .method("pickAmmo", &flamethrower::pickAmmo);
}

gs::Coroutine flamethrower::setThrowGrenade() { co_return; }
void flamethrower::StartFlameThrowerSound() {}
void flamethrower::doRetract() {}
void flamethrower::doNormal() {}
void flamethrower::pickAmmo(int v) { ammo = float(v); }
void flamethrower::reload(bool) {}
gs::Coroutine flamethrower::reloadRoutine(float) { co_return; }
gs::Coroutine flamethrower::meleeRoutine() { co_return; }
void flamethrower::fireStep() {}
void flamethrower::idleStep() {}
void flamethrower::Awake() {}
void flamethrower::Start() {}
void flamethrower::Update() {}
void flamethrower::initialise() {}
