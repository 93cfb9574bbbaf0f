/*
 * Reads the target's position once at start and hands it to the navigation agent, so later moves
 * of the target are not followed.
 */
#include "game/player/JumpTest.h"

#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"

GS_REGISTER_COMPONENT(JumpTest)

void JumpTest::Reflect(gs::TypeBuilder<JumpTest>& t) {
    t.field("_tPos", &JumpTest::_tPos).field("destination", &JumpTest::destination);
}

void JumpTest::Start() {
    if (!_tPos) return;
    destination = _tPos->position();
    // The destination is recorded even when the object has no agent.
    if (auto* agent = GetComponent<gs::NavMeshAgent>()) agent->SetDestination(destination);
}
