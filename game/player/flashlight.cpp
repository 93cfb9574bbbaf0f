#include "game/player/flashlight.h"

GS_REGISTER_COMPONENT(flashlight)

void flashlight::Reflect(gs::TypeBuilder<flashlight>& t) {
    t.field("_canShoot", &flashlight::_canShoot)
        .method("doRetract", &flashlight::doRetract)
        .method("doNormal", &flashlight::doNormal);
}

void flashlight::doRetract() {}
void flashlight::doNormal() {}
void flashlight::strike() {}
void flashlight::meleeHit() {}
gs::Coroutine flashlight::grenadeRoutine() { co_return; }
void flashlight::Awake() { _instance = this; }
void flashlight::Start() {}
void flashlight::Update() {}
void flashlight::OnDestroy() {
    if (_instance.get() == this) _instance = nullptr;
}
void flashlight::initialise() {}
