#include "game/weapons/grenade.h"

GS_REGISTER_COMPONENT(grenade)

void grenade::Reflect(gs::TypeBuilder<grenade>& t) { t.method("Explode", &grenade::Explode); }
void grenade::Explode() {}
void grenade::Start() {}
void grenade::Update() {}
