#include "game/player/JumpTest.h"

#include "platform/core/Transform.h"

GS_REGISTER_COMPONENT(JumpTest)

void JumpTest::Reflect(gs::TypeBuilder<JumpTest>& t) {
    t.field("_tPos", &JumpTest::_tPos).field("destination", &JumpTest::destination);
}

void JumpTest::Start() {
    if (!_tPos) return;
    destination = _tPos->position();
    if (SetDestinationHook) SetDestinationHook(gameObject(), destination);
}
