#include "game/weapons/RPG.h"

GS_REGISTER_COMPONENT(RPG)

void RPG::Reflect(gs::TypeBuilder<RPG>&) {}

RPG::RPG() {}
