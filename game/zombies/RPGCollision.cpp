#include "game/zombies/RPGCollision.h"

GS_REGISTER_COMPONENT(RPGCollision)

void RPGCollision::Reflect(gs::TypeBuilder<RPGCollision>&) {}

void RPGCollision::OnTriggerEnter(gs::Collider*) {}
