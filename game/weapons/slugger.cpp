#include "game/weapons/slugger.h"

GS_REGISTER_COMPONENT(slugger)

void slugger::Reflect(gs::TypeBuilder<slugger>&) {}

slugger::slugger() {}
