#include "game/player/RotateObjectByUser.h"

GS_REGISTER_COMPONENT(RotateObjectByUser)

void RotateObjectByUser::Reflect(gs::TypeBuilder<RotateObjectByUser>&) {}
void RotateObjectByUser::Start() {}
void RotateObjectByUser::Update() {}
void RotateObjectByUser::OnDestroy() {}
