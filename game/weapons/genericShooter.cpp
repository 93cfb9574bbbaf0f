#include "game/weapons/genericShooter.h"

GS_REGISTER_COMPONENT(genericShooter)

void genericShooter::Reflect(gs::TypeBuilder<genericShooter>&) {}

genericShooter::genericShooter() {}
