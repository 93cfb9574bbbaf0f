/*
 * Registers a component type that exposes no fields and adds no behaviour.
 */
#include "game/player/GerstnerDisplace.h"

GS_REGISTER_COMPONENT(GerstnerDisplace)

void GerstnerDisplace::Reflect(gs::TypeBuilder<GerstnerDisplace>&) {}
