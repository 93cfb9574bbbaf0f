#include "game/player/Movement.h"

GS_REGISTER_COMPONENT(Movement)

void Movement::Reflect(gs::TypeBuilder<Movement>&) {}
void Movement::Start() {}
void Movement::Update() {}
