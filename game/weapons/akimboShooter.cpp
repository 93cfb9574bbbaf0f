#include "game/weapons/akimboShooter.h"

GS_REGISTER_COMPONENT(akimboShooter)

void akimboShooter::Reflect(gs::TypeBuilder<akimboShooter>&) {}

akimboShooter::akimboShooter() {}
