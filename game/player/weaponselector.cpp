#include "game/player/weaponselector.h"

GS_REGISTER_COMPONENT(weaponselector)

void weaponselector::Reflect(gs::TypeBuilder<weaponselector>& t) {
    t.field("currentWeapon", &weaponselector::currentWeapon)
        .field("Weapons", &weaponselector::Weapons)
        .field("WeaponsAmmo", &weaponselector::WeaponsAmmo)
        .field("grenade", &weaponselector::grenade)
        .field("lastGrenade", &weaponselector::lastGrenade)
        .field("canswitch", &weaponselector::canswitch)
        .field("hideweapons", &weaponselector::hideweapons)
        .field("currentammo", &weaponselector::currentammo)
        .method("InitCurrentWeaponAmmo", &weaponselector::InitCurrentWeaponAmmo)
        .method("UpdateCurrentWeaponAmmo", &weaponselector::UpdateCurrentWeaponAmmo)
        .method("PickAmmo", &weaponselector::PickAmmo)
        .method("showAIM", &weaponselector::showAIM)
        .method("playSwithSound", &weaponselector::playSwithSound)
        .method("Call_ShowTorchWeapon", &weaponselector::Call_ShowTorchWeapon)
        .method("Call_HideTorchWeapon", &weaponselector::Call_HideTorchWeapon);
}

void weaponselector::InitCurrentWeaponAmmo(int) {}
void weaponselector::UpdateCurrentWeaponAmmo(int) {}
void weaponselector::PickAmmo(int, int) {}
void weaponselector::showAIM(bool) {}
void weaponselector::playSwithSound() {}
void weaponselector::Call_ShowTorchWeapon() {}
void weaponselector::Call_HideTorchWeapon() {}
gs::Coroutine weaponselector::selectWeapon(int) { co_return; }
gs::Coroutine weaponselector::hideWeapon(int) { co_return; }
gs::Coroutine weaponselector::unhideWeapon(int) { co_return; }
std::string weaponselector::ammoText(int magazine, int reserve) {
    if (reserve == -1) return {};
    return std::to_string(magazine) + " / " + std::to_string(reserve);
}
void weaponselector::Awake() { _instance = this; }
void weaponselector::Start() {}
void weaponselector::Update() {}
void weaponselector::OnDestroy() {
    if (_instance.get() == this) _instance = nullptr;
}
