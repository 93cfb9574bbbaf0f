#include "game/weapons/shotgun.h"

GS_REGISTER_COMPONENT(shotgun)

void shotgun::Reflect(gs::TypeBuilder<shotgun>&) {}

shotgun::shotgun() {}
