#include "game/player/swipe.h"

GS_REGISTER_COMPONENT(swipe)

void swipe::Reflect(gs::TypeBuilder<swipe>&) {}
void swipe::WhichBtnClicked(gs::Ref<gs::GameObject>) {}
void swipe::Update() {}
