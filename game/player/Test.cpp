#include "game/player/Test.h"

GS_REGISTER_COMPONENT(Test)

void Test::Reflect(gs::TypeBuilder<Test>&) {}
void Test::Start() {}
void Test::Update() {}
