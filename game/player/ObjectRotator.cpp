#include "game/player/ObjectRotator.h"

GS_REGISTER_COMPONENT(ObjectRotator)

void ObjectRotator::Reflect(gs::TypeBuilder<ObjectRotator>&) {}
void ObjectRotator::Update() {}
