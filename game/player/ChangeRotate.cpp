#include "game/player/ChangeRotate.h"

GS_REGISTER_COMPONENT(ChangeRotate)

void ChangeRotate::Reflect(gs::TypeBuilder<ChangeRotate>&) {}
void ChangeRotate::OnMouseUpAsButton() {}
