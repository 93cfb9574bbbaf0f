/*
 * Checks how a ZombieCreate placement turns into a zombie once its object becomes active. Each
 * case builds placements under an inactive wave object, fills in their settings, and then
 * activates the wave, which sets off the spawning. The zombie is looked up as the placement's
 * first child and compared with the settings right away, with no frame run in between. One case
 * then runs frames to see that the runner and the flyer act on what they were given.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/zombies/ZombieCreate.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/nav/WaypointMover.h"
#include "platform/nav/WaypointPath.h"
#include "tests/game/zombies/PlayFixture.h"

namespace {

class ZombieCreateTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // Read before the override on the next line, since TearDown needs the earlier directory to
        // put it back.
        savedContent = gs::Paths::contentDir();
        gs::Paths::setContentDir(std::filesystem::path(GS_TEST_DATA_DIR) / "zombies");
        waveObj = gs::GameObject::Create("Wave");
        // Switched off before anything is parented to it, so placements added later stay dormant
        // until a case activates the wave.
        waveObj->SetActive(false);
        root = gs::GameObject::Create("Zombies");
        root->transform()->SetParent(waveObj->transform());
    }
    void TearDown() override {
        gs::Paths::setContentDir(savedContent);
        PlayFixture::TearDown();
    }

    // Parents the new object under the inactive wave before adding the component, so the component
    // cannot start with default settings. The setup callback runs inside this call, which is why
    // callers may capture locals by reference.
    template <class F>
    ZombieCreate* place(glm::vec3 pos, F&& setup) {
        auto* p = gs::GameObject::Create("Placement");
        p->transform()->SetParent(root->transform());
        p->transform()->position(pos);
        auto* c = p->AddComponent<ZombieCreate>();
        setup(*c);
        return c;
    }

    // Gives null when nothing was spawned, and also when the first child carries no
    // ZombieBehavior, so callers assert on the result before using it.
    static ZombieBehavior* firstChildZombie(ZombieCreate* c) {
        auto* t = c->transform();
        if (t->childCount() == 0) return nullptr;
        return t->GetChild(0)->gameObject()->GetComponent<ZombieBehavior>();
    }

    std::filesystem::path savedContent;
    gs::GameObject* waveObj = nullptr;
    gs::GameObject* root = nullptr;
};

TEST_F(ZombieCreateTest, OrdinaryPlacementsDrawTemplatesOneToElevenOnTheirOwnPoints) {
    std::vector<ZombieCreate*> placements;
    // The x positions run from -18.0 to 17.1 in steps of 0.9, so no two placements share a point
    // and a zombie put at a neighbour's point fails the position check below.
    for (int i = 0; i < 40; ++i) placements.push_back(place({i * 0.9f - 18.0f, 0, 5}, [](ZombieCreate&) {}));
    waveObj->SetActive(true);

    std::set<int> drawn;
    for (int i = 0; i < 40; ++i) {
        ZombieCreate* c = placements[i];
        ZombieBehavior* z = firstChildZombie(c);
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(c->scr_Zombie.get(), z);
        EXPECT_EQ(c->_gZombie.get(), z->gameObject());
        EXPECT_GE(c->randZombie, 1);
        EXPECT_LE(c->randZombie, 11);
        EXPECT_EQ(z->gameObject()->name(), ZombieCreate::TemplateName(c->randZombie));
        expectNear(z->transform()->position(), {i * 0.9f - 18.0f, 0, 5});
        drawn.insert(c->randZombie);
    }
    // The range checks above would still pass if the draw never reached 11, so both end values
    // have to turn up among the 40 placements.
    EXPECT_TRUE(drawn.count(1) && drawn.count(11));
}

TEST_F(ZombieCreateTest, PlacementSettingsReachTheZombieBeforeItsFirstFrame) {
    auto* landing = gs::GameObject::Create("Landing");
    // m_MainBehavior is left alone here, so the AttackPlayer check further down covers the
    // placement's default.
    ZombieCreate* runner = place({0, 0, 10}, [](ZombieCreate& c) {
        c.m_InititalState = ZombieCreate::e_InitialState::Run;
        c._isRespondinStart = true;
    });
    ZombieCreate* jumper = place({2, 0, 10}, [&](ZombieCreate& c) {
        c._canJump = true;
        c._canCrawl = true;
        c._tJumpPos = landing->transform();
        c._fJumpDelay = 1.5f;
        c.m_MainBehavior = ZombieCreate::e_MainBehavior::AttackOthers;
        c.m_InititalState = ZombieCreate::e_InitialState::Walk;
    });
    auto* pathObj = gs::GameObject::Create("FlyPath");
    auto* path = pathObj->AddComponent<gs::WaypointPath>();
    // The first point equals the flyer's own position, so it starts on its path, and the second
    // lies 8 units away along z.
    for (glm::vec3 p : {glm::vec3(4, 5, 10), glm::vec3(4, 5, 2), glm::vec3(0, 1.5f, 1)}) {
        auto* w = gs::GameObject::Create("Point");
        w->transform()->SetParent(pathObj->transform());
        w->transform()->position(p);
    }
    ZombieCreate* flyer = place({4, 5, 10}, [&](ZombieCreate& c) {
        c.FlyingPath = path;
        c.m_RigType = ZombieCreate::e_RigType::Generic;
        // A Generic placement needs this name: the last case shows that nothing is created without
        // one.
        c._sZombieName = "Brute";
        c._isFlyingType = true;
        c._fFlyingTime = 7.0f;
    });
    // Wakes all three placements at once, so every setting has to be in place by now.
    waveObj->SetActive(true);

    ZombieBehavior* r = firstChildZombie(runner);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->mb_RespondinStart);
    EXPECT_EQ(r->m_Animstate, ZombieBehavior::e_AnimState::Run);
    EXPECT_EQ(r->m_ZombieBehavior, ZombieBehavior::e_ZombieBehavior::AttackPlayer);

    ZombieBehavior* j = firstChildZombie(jumper);
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(j->mb_JumpBehave);
    EXPECT_TRUE(j->mb_CrawlBehave);
    EXPECT_EQ(j->mt_JumpPos.get(), landing->transform());
    EXPECT_FLOAT_EQ(j->_fJumpDelay, 1.5f);
    EXPECT_EQ(j->m_Animstate, ZombieBehavior::e_AnimState::Walk);
    EXPECT_EQ(j->m_ZombieBehavior, ZombieBehavior::e_ZombieBehavior::AttackOthers);

    ZombieBehavior* f = firstChildZombie(flyer);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->gameObject()->name(), "Brute");
    EXPECT_EQ(f->m_RigType, ZombieBehavior::e_RigType::Generic); // from its template
    EXPECT_TRUE(f->_isFlyingType);
    EXPECT_EQ(f->m_Animstate, ZombieBehavior::e_AnimState::Idle); // the placement default wins
    auto* mover = f->GetComponent<gs::WaypointMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(mover->isMoving());
    // The mover's speed is the placement's _fFlyingTime taken as it is: 7.0 in, 7.0 out.
    EXPECT_FLOAT_EQ(mover->speed, 7.0f);
    EXPECT_EQ(mover->pathContainer.get(), path);

    // The runner is alerted on its first frame and runs at the player.
    frames(1);
    EXPECT_EQ(r->m_Animstate, ZombieBehavior::e_AnimState::Run);
    expectNear(r->m_Agent->destination(), player->transform()->position());
    // The flyer never takes the navigation mesh.
    EXPECT_FALSE(f->m_Agent);
    // Taken after the first frame, so the comparison below shows that the flyer keeps moving
    // during the next ten.
    glm::vec3 before = f->transform()->position();
    frames(10);
    EXPECT_NE(f->transform()->position(), before);
}

TEST_F(ZombieCreateTest, SpecialPlacementWithoutANameCreatesNothing) {
    // The log is counted before the spawn and compared as a difference, so matching lines from
    // earlier do not matter.
    auto before = gs::Log::countContaining("Please Give Name for SpecialZombie!!!");
    // The lambda's c is the component being set up and hides the outer c, which has no value until
    // place returns.
    ZombieCreate* c = place({0, 0, 0}, [](ZombieCreate& c) { c.m_RigType = ZombieCreate::e_RigType::Generic; });
    waveObj->SetActive(true);
    EXPECT_EQ(c->transform()->childCount(), 0);
    EXPECT_FALSE(c->_gZombie);
    EXPECT_EQ(gs::Log::countContaining("<color=red> Please Give Name for SpecialZombie!!! </color>"), before + 1);
}

} // namespace
