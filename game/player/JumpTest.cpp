#include "game/player/JumpTest.h"

GS_REGISTER_COMPONENT(JumpTest)

void JumpTest::Reflect(gs::TypeBuilder<JumpTest>&) {}
void JumpTest::Start() {}
