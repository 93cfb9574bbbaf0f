#include "game/zombies/DoorsOpen.h"

GS_REGISTER_COMPONENT(DoorsOpen)

void DoorsOpen::Reflect(gs::TypeBuilder<DoorsOpen>& t) {
    t.field("_isOpened", &DoorsOpen::_isOpened).field("_fForceVal", &DoorsOpen::_fForceVal).method("Blast", &DoorsOpen::Blast);
}

void DoorsOpen::Update() {}
void DoorsOpen::OnTriggerEnter(gs::Collider*) {}
void DoorsOpen::Blast() {}
