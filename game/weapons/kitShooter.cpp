#include "game/weapons/kitShooter.h"

GS_REGISTER_COMPONENT(kitShooter)

void kitShooter::Reflect(gs::TypeBuilder<kitShooter>& t) {
    t.field("ammo", &kitShooter::ammo)
        .field("currentammo", &kitShooter::currentammo)
        .field("clipSize", &kitShooter::clipSize)
        .field("_canShoot", &kitShooter::_canShoot)
        .method("setThrowGrenade", &kitShooter::setThrowGrenade)
        .method("doRetract", &kitShooter::doRetract)
        .method("doNormal", &kitShooter::doNormal)
        .method("pickAmmo", &kitShooter::pickAmmo);
}

gs::Coroutine kitShooter::setThrowGrenade() { co_return; }
void kitShooter::doRetract() {}
void kitShooter::doNormal() {}
void kitShooter::pickAmmo(int v) { ammo = v; }
void kitShooter::reload() {}
gs::Coroutine kitShooter::reloadRoutine(float) { co_return; }
void kitShooter::Awake() {}
void kitShooter::OnEnable() {}
void kitShooter::Start() {}
void kitShooter::Update() {}
void kitShooter::shoot() {}
bool kitShooter::readyToFire() const { return true; }
void kitShooter::initialise() {}
void kitShooter::showMuzzle() {}
void kitShooter::announce() {}
