#include "game/player/playercontroller.h"

GS_REGISTER_COMPONENT(playercontroller)

void playercontroller::Reflect(gs::TypeBuilder<playercontroller>& t) {
    t.field("jumpHeight", &playercontroller::jumpHeight)
        .field("maxhitpoints", &playercontroller::maxhitpoints)
        .field("hitpoints", &playercontroller::hitpoints)
        .field("regen", &playercontroller::regen)
        .field("canclimb", &playercontroller::canclimb)
        .field("running", &playercontroller::running)
        .field("falldamage", &playercontroller::falldamage)
        .field("mf_PlayerMaxHealth", &playercontroller::mf_PlayerMaxHealth)
        .field("mf_PlayerCurrentHealth", &playercontroller::mf_PlayerCurrentHealth)
        .field("_isAutoMove", &playercontroller::_isAutoMove)
        .field("islevelFail", &playercontroller::islevelFail)
        .method("ApplyDamage", &playercontroller::ApplyDamage)
        .method("Damage", &playercontroller::Damage)
        .method("Set_Time", &playercontroller::Set_Time);
}

void playercontroller::ApplyDamage(float d) { mf_PlayerCurrentHealth -= d; }
void playercontroller::Damage(float d) { hitpoints -= d; }
void playercontroller::Set_Time() {}
void playercontroller::Awake() { _instance = this; }
void playercontroller::Start() {}
void playercontroller::Update() {}
void playercontroller::OnDestroy() {
    if (_instance.get() == this) _instance = nullptr;
}
void playercontroller::CrouchCheck() {}
