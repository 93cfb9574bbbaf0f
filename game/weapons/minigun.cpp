#include "game/weapons/minigun.h"

GS_REGISTER_COMPONENT(minigun)

void minigun::Reflect(gs::TypeBuilder<minigun>&) {}

minigun::minigun() {}
