#include "game/weapons/sniper.h"

GS_REGISTER_COMPONENT(sniper)

void sniper::Reflect(gs::TypeBuilder<sniper>&) {}

sniper::sniper() {}
