#include <gtest/gtest.h>

#include <map>

#include "game/zombies/explosionForce.h"
#include "platform/core/Log.h"
#include "tests/game/zombies/PlayFixture.h"

namespace {

class HazardsTest : public PlayFixture {};

TEST_F(HazardsTest, CivilianDiesAtTheThirteenthBlowAndFailsTheLevelOnce) {
    auto* a = gs::GameObject::Create("CivilianA")->AddComponent<CharBehavior>();
    auto* b = gs::GameObject::Create("CivilianB")->AddComponent<CharBehavior>();
    frames(1);
    auto logged = gs::Log::countContaining("---- LF :: You have failed to Save Others ");

    for (int i = 0; i < 12; ++i) a->ApplyDamagetoOthers(8);
    EXPECT_FLOAT_EQ(a->_fCurrentHealth, 4);
    EXPECT_FLOAT_EQ(a->healthFill(), 0.04f);
    EXPECT_EQ(gm->m_GameState, GameManager::e_GameState::GamePlay);
    EXPECT_EQ(a->animCount(), -1);

    a->ApplyDamagetoOthers(8);
    EXPECT_FLOAT_EQ(a->_fCurrentHealth, 0);
    EXPECT_EQ(a->animCount(), 2);
    EXPECT_EQ(gm->m_GameState, GameManager::e_GameState::LF);
    EXPECT_TRUE(hud->IsInvoking("Call_LF"));
    EXPECT_EQ(gs::Log::countContaining("---- LF :: You have failed to Save Others "), logged + 1);

    // A second civilian dying in the same level plays its death but schedules nothing more.
    hud->CancelInvoke("Call_LF");
    for (int i = 0; i < 13; ++i) b->ApplyDamagetoOthers(8);
    EXPECT_EQ(b->animCount(), 2);
    EXPECT_FALSE(hud->IsInvoking("Call_LF"));
    EXPECT_EQ(gs::Log::countContaining("---- LF :: You have failed to Save Others "), logged + 1);
}

TEST_F(HazardsTest, ExplosionNeverPlaysTheFirstClip) {
    EXPECT_EQ(explosionForce::PickClipIndex(2), 1);
    std::map<int, int> seen;
    for (int i = 0; i < 200; ++i) seen[explosionForce::PickClipIndex(4)]++;
    EXPECT_EQ(seen.count(0), 0u);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[3], 0);
    EXPECT_EQ(seen.count(4), 0u);
}

} // namespace
