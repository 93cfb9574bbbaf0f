#include "game/weapons/rocket.h"

GS_REGISTER_COMPONENT(rocket)

void rocket::Reflect(gs::TypeBuilder<rocket>& t) { t.field("speed", &rocket::speed); }
void rocket::Explode(const glm::vec3&) {}
void rocket::Start() {}
void rocket::Update() {}
