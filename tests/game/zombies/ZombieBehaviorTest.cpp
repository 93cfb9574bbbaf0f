/*
 * Runs ZombieBehavior through its life in a bare scene: alert, approach, attack, flinch, death and
 * removal. PlayFixture supplies the player, the level with one wave and the stepped clock, and
 * each test shapes its zombie in a lambda that runs before the first frame. Tests then call
 * ApplyDamage, SetAlert, SetAnimState or DamagetoPlayer and read back the state, the agent, the
 * "AnimCount" value and the wave's bookkeeping. Several tables call SetUp again for every row to
 * get a new world, which makes all pointers from the row before invalid. Timed checks sit just
 * before and just after the expected moment, because time moves in frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/Paths.h"
#include "platform/core/Time.h"
#include "platform/data/Templates.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/WaypointMover.h"
#include "platform/nav/WaypointPath.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MinimapMarker.h"
#include "shell/SoundManager.h"
#include "tests/game/zombies/PlayFixture.h"

namespace {

using Rig = ZombieBehavior::e_RigType;
using State = ZombieBehavior::e_AnimState;

class ZombieBehaviorTest : public PlayFixture {};

// Each hit is the pair of arguments for ApplyDamage: the damage, then the number for the kind of
// shot, where 0 is a head shot. kills is 0 or 1, as it also decides the expected state and the
// length of the wave's list.
struct DamageCase {
    const char* name;
    Rig rig;
    float maxHealth;
    std::vector<std::pair<float, int>> hits;
    float health; // left after the hits
    int kills;    // level kill count after the hits
};

TEST_F(ZombieBehaviorTest, DamageRules) {
    // The generic rig takes half: three blows of 100 cost 150 of 200 and leave 50, and the fourth
    // ends it. In the last row 101 against 100 health leaves 0 and not -1, and the blows after it
    // change neither the health nor the kill count.
    const std::vector<DamageCase> cases = {
        {"humanoid head shot kills at once", Rig::Humanoid, 100, {{100, 0}}, 0, 1},
        {"humanoid body shots add up", Rig::Humanoid, 100, {{40, 5}, {40, 5}}, 20, 0},
        {"generic halves every blow: three head shots leave 50", Rig::Generic, 200, {{100, 0}, {100, 0}, {100, 0}}, 50, 0},
        {"generic dies at the fourth head shot", Rig::Generic, 200, {{100, 0}, {100, 0}, {100, 0}, {100, 0}}, 0, 1},
        {"special-zombie bullet of a 40 weapon takes off 10", Rig::Generic, 200, {{20, 0}}, 190, 0},
        {"a dead zombie ignores further damage", Rig::Humanoid, 100, {{101, 10}, {101, 10}, {100, 0}}, 0, 1},
    };
    // SetUp reads this flag, so the repeated calls below do not build the mesh again for each row.
    walkable = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives every row a new level, so mi_DoneCount and the wave's list start from nothing.
        SetUp();
        ZombieBehavior* z = makeZombie({0, 0, 10}, [&](ZombieBehavior& z) {
            z.m_RigType = c.rig;
            z.mf_MaxHealth = c.maxHealth;
        });
        frames(1);
        for (auto [dmg, shot] : c.hits) z->ApplyDamage(dmg, shot);
        EXPECT_FLOAT_EQ(z->mf_Currenthealth, c.health);
        EXPECT_EQ(level->mi_DoneCount, c.kills);
        EXPECT_EQ(z->m_Animstate == State::Died, c.kills == 1);
        // The dead leave their wave's list; the living stay in it.
        EXPECT_EQ(level->m_LevelTargets[0].mlist_Zombies.size(), c.kills == 1 ? 0u : 1u);
    }
}

// A humanoid that lost its agent (or never had one) still dies properly: it leaves its wave and
// its animator stops. Were its death skipped along with the agent's steps, the wave could never
// be cleared and the level would never end.
TEST_F(ZombieBehaviorTest, AHumanoidWithoutAnAgentStillLeavesItsWaveWhenItDies) {
    walkable = false;
    SetUp();
    ZombieBehavior* z = makeZombie();
    // Removed before the first frame, so the zombie never gets hold of an agent. The ASSERT below
    // makes sure that this is the case being tested.
    gs::World::get().DestroyImmediate(z->gameObject()->GetComponent<gs::NavMeshAgent>());
    frames(1);
    ASSERT_FALSE(z->m_Agent);
    z->ApplyDamage(100, 0);
    EXPECT_EQ(z->m_Animstate, State::Died);
    EXPECT_TRUE(level->m_LevelTargets[0].mlist_Zombies.empty());
    EXPECT_EQ(level->mi_DoneCount, 1);
    EXPECT_FALSE(z->m_Animator->enabled());
}

TEST_F(ZombieBehaviorTest, WalkingZombieFlinchesThenRunsButAttackerKeepsAttacking) {
    ZombieBehavior* walker = makeZombie({0, 0, 20}, [](ZombieBehavior& z) {
        z.m_Animstate = State::Walk;
        z.mf_WalkSpeed = 1.5f;
        z.mf_RunSpeed = 4.0f;
    });
    // One unit from the player, and so in range to attack, while the walker 20 units away is not.
    ZombieBehavior* attacker = makeZombie({0, 0, 1});
    frames(1);
    attacker->SetAnimState(State::Attack);
    // The attack animation is drawn at random from 13 and 14, so the value in use is noted here
    // and compared after the blow.
    float attackSpeed = attacker->m_Agent->speed();
    int attackAnim = animCount(attacker);

    walker->ApplyDamage(30, 5);
    attacker->ApplyDamage(30, 5);

    EXPECT_EQ(attacker->m_Animstate, State::Attack);
    EXPECT_EQ(animCount(attacker), attackAnim);
    EXPECT_FLOAT_EQ(attacker->m_Agent->speed(), attackSpeed);
    EXPECT_FLOAT_EQ(attacker->mf_Currenthealth, 70);

    EXPECT_EQ(walker->m_Animstate, State::Hurt);
    EXPECT_FLOAT_EQ(walker->m_Agent->speed(), 0.0f);
    EXPECT_GE(animCount(walker), 16);
    EXPECT_LE(animCount(walker), 17);
    // The two waits bracket the end of the flinch: still hurt at 0.65 s, running again by 0.75 s.
    seconds(0.65);
    EXPECT_EQ(walker->m_Animstate, State::Hurt);
    seconds(0.1);
    EXPECT_EQ(walker->m_Animstate, State::Run);
    // The zombie was walking before the blow, yet it comes out of the flinch running at
    // mf_RunSpeed.
    EXPECT_FLOAT_EQ(walker->m_Agent->speed(), 4.0f);
    EXPECT_GE(animCount(walker), 8);
    EXPECT_LE(animCount(walker), 9);
}

TEST_F(ZombieBehaviorTest, CrawlerFlinchesBrieflyAndCrawlsOnAtWalkSpeedPlusHalf) {
    ZombieBehavior* z = makeZombie({0, 0, 20}, [](ZombieBehavior& z) {
        z.m_Animstate = State::Walk;
        z.mb_CrawlBehave = true;
        z.mf_WalkSpeed = 1.0f;
        z.mf_RunSpeed = 4.0f;
    });
    frames(1);
    EXPECT_EQ(animCount(z), 20);
    z->ApplyDamage(10, 5);
    EXPECT_EQ(animCount(z), 23);
    // A crawler's flinch is much shorter, ending between 0.2 and 0.3 s.
    seconds(0.2);
    EXPECT_EQ(z->m_Animstate, State::Hurt);
    seconds(0.1);
    EXPECT_EQ(z->m_Animstate, State::Run);
    EXPECT_EQ(animCount(z), 20);
    // 1.0 + 0.5: the crawler is in the Run state, but its speed comes from mf_WalkSpeed and the
    // 4.0 of mf_RunSpeed goes unused.
    EXPECT_FLOAT_EQ(z->m_Agent->speed(), 1.5f);
}

// lo and hi are both part of the range. A pair of -1 stands for a state that leaves "AnimCount"
// alone, and matches the marker the test writes beforehand.
struct AnimCase {
    const char* name;
    Rig rig;
    bool crawler;
    bool flying;
    State state;
    int lo, hi; // -1: not written
};

TEST_F(ZombieBehaviorTest, AnimCountFollowsTheRigTable) {
    // Crawling changes every humanoid value here except the jump, which keeps 10 to 12. A flying
    // generic attacks with 1 and dies with 2, the numbers a generic on foot uses to walk and run,
    // so its controller has to give them another meaning.
    const std::vector<AnimCase> cases = {
        {"humanoid walk", Rig::Humanoid, false, false, State::Walk, 5, 7},
        {"humanoid run", Rig::Humanoid, false, false, State::Run, 8, 9},
        {"humanoid jump", Rig::Humanoid, false, false, State::Jump, 10, 12},
        {"humanoid attack", Rig::Humanoid, false, false, State::Attack, 13, 14},
        {"humanoid hurt", Rig::Humanoid, false, false, State::Hurt, 16, 17},
        {"humanoid idle writes nothing", Rig::Humanoid, false, false, State::Idle, -1, -1},
        {"crawler walk", Rig::Humanoid, true, false, State::Walk, 20, 20},
        {"crawler run", Rig::Humanoid, true, false, State::Run, 20, 20},
        {"crawler jump", Rig::Humanoid, true, false, State::Jump, 10, 12},
        {"crawler attack", Rig::Humanoid, true, false, State::Attack, 21, 21},
        {"crawler hurt", Rig::Humanoid, true, false, State::Hurt, 23, 23},
        {"crawler died", Rig::Humanoid, true, false, State::Died, 22, 22},
        {"flying crawler died", Rig::Humanoid, true, true, State::Died, 22, 22},
        {"generic walk", Rig::Generic, false, false, State::Walk, 1, 1},
        {"generic run", Rig::Generic, false, false, State::Run, 2, 2},
        {"generic jump", Rig::Generic, false, false, State::Jump, 4, 4},
        {"generic attack", Rig::Generic, false, false, State::Attack, 5, 5},
        {"generic hurt", Rig::Generic, false, false, State::Hurt, 3, 3},
        {"generic died", Rig::Generic, false, false, State::Died, 100, 100},
        {"generic flying attack", Rig::Generic, false, true, State::Attack, 1, 1},
        {"generic flying died", Rig::Generic, false, true, State::Died, 2, 2},
    };
    walkable = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Draw often enough to see both ends of each range.
        std::vector<int> seen;
        for (int round = 0; round < 30; ++round) {
            SetUp();
            // Has to come after SetUp, which seeds the generator with 7; otherwise all thirty
            // rounds would draw the same number. Fixed seeds also make the draws the same on every
            // run.
            gs::Random::InitState(100 + round);
            ZombieBehavior* z = makeZombie({0, 0, 10}, [&](ZombieBehavior& z) {
                z.m_RigType = c.rig;
                z.mb_CrawlBehave = c.crawler;
                z._isFlyingType = c.flying;
            });
            frames(1);
            // No state writes -1, so finding it afterwards proves that nothing was written.
            z->m_Animator->SetInteger("AnimCount", -1);
            z->SetAnimState(c.state);
            seen.push_back(animCount(z));
        }
        for (int v : seen) {
            EXPECT_GE(v, c.lo);
            EXPECT_LE(v, c.hi);
        }
        // Seeing both ends shows that the range is not too narrow, and the loop above shows that
        // it is not too wide. A value in between is not required to turn up.
        EXPECT_NE(std::find(seen.begin(), seen.end(), c.lo), seen.end());
        EXPECT_NE(std::find(seen.begin(), seen.end(), c.hi), seen.end());
    }
}

TEST_F(ZombieBehaviorTest, AlertedZombieHeadsForThePlayerAndAttacksInRange) {
    player->transform()->position({0, 0, 0});
    ZombieBehavior* z = makeZombie({0, 0, 10}, [](ZombieBehavior& z) { z.mf_RunSpeed = 3.0f; });
    frames(1);
    EXPECT_EQ(z->m_Animstate, State::Idle);
    EXPECT_FALSE(z->m_Agent->hasPath());

    z->SetAlert();
    // Which of the two it becomes is left open, so the test accepts either.
    EXPECT_TRUE(z->m_Animstate == State::Walk || z->m_Animstate == State::Run);
    EXPECT_TRUE(z->m_Agent->hasPath());
    expectNear(z->m_Agent->destination(), {0, 0, 0});
    // The flag is not set by the alert itself but some time later, within half a second.
    EXPECT_FALSE(z->_isAlerted);
    seconds(0.5);
    EXPECT_TRUE(z->_isAlerted);

    // The destination is not followed: a player who moves keeps the old one.
    player->transform()->position({5, 0, 0});
    // A second alert is ignored once _isAlerted is set, so the agent still heads for the origin.
    z->SetAlert();
    expectNear(z->m_Agent->destination(), {0, 0, 0});

    z->m_Agent->stoppingDistance = 2.0f;
    // Stops the agent from walking, so that the distances set by hand below are the ones measured.
    z->m_Agent->isStopped(true);
    player->transform()->position({0, 0, 0});
    z->transform()->position({0, 0, 3.5f}); // whole distance 3: out of range in Career
    frames(2);
    EXPECT_NE(z->m_Animstate, State::Attack);
    // 2.9 counts as a whole distance of 2, which is within the stopping distance of 2, where 3.5
    // counted as 3 and was not.
    z->transform()->position({0, 0, 2.9f});
    frames(1);
    EXPECT_EQ(z->m_Animstate, State::Attack);
    EXPECT_TRUE(z->_isAttack);
    z->transform()->position({0, 0, 6});
    frames(1);
    // _isAttack follows the distance from frame to frame, but m_Animstate stays where the attack
    // put it.
    EXPECT_FALSE(z->_isAttack);
    EXPECT_EQ(z->m_Animstate, State::Attack); // the state is not changed back
}

TEST_F(ZombieBehaviorTest, SurvivalZombieAttacksOneUnitFurtherAway) {
    for (auto mode : {StaticVariables::e_GameMode::Career, StaticVariables::e_GameMode::Survival}) {
        SCOPED_TRACE(int(mode));
        SetUp();
        // Set after SetUp, which puts the mode back to Career.
        StaticVariables::m_GameMode = mode;
        // With mb_RespondinStart the zombie alerts itself, so this test never calls SetAlert.
        ZombieBehavior* z = makeZombie({0, 0, 3.5f}, [](ZombieBehavior& z) { z.mb_RespondinStart = true; });
        frames(1);
        z->m_Agent->stoppingDistance = 2.0f;
        z->m_Agent->isStopped(true); // whole distance 3 throughout
        seconds(0.6);
        EXPECT_TRUE(z->_isAlerted);
        // The same whole distance of 3 is out of range in Career, where 2 is the limit, and in
        // range in Survival, where it is 3.
        EXPECT_EQ(z->m_Animstate == State::Attack, mode == StaticVariables::e_GameMode::Survival);
    }
}

TEST_F(ZombieBehaviorTest, AlertedZombieWalksTheMeshToThePlayerAndStrikesWhenItArrives) {
    ZombieBehavior* z = makeZombie({0, 0, 12}, [](ZombieBehavior& z) {
        // Equal speeds make the outcome the same whether the alert picks walking or running.
        z.mf_WalkSpeed = 3.0f;
        z.mf_RunSpeed = 3.0f;
    });
    frames(1);
    z->m_Agent->stoppingDistance = 1.5f;
    z->SetAlert();
    seconds(1.0);
    // A full second at speed 3 would bring it to z = 9; 10.5 leaves half of that for getting
    // started.
    EXPECT_LT(z->transform()->position().z, 10.5f);
    EXPECT_NE(z->m_Animstate, State::Attack);
    seconds(5.0);
    EXPECT_EQ(z->m_Animstate, State::Attack);
    // The player stands at the origin, so the length of the position is the distance between them.
    EXPECT_LT(glm::length(z->transform()->position()), 2.5f);
}

TEST_F(ZombieBehaviorTest, AttackOthersGoesForTheWaveCivilianAndStopsWhenItIsDead) {
    auto* civ = gs::GameObject::Create("Civilian");
    civ->transform()->position({4, 0, 4});
    auto* ch = civ->AddComponent<CharBehavior>();
    // The wave names its civilian here, and it must be in place before SetAlert, after which _char
    // is expected to be set.
    level->m_LevelTargets[0].mt_AttackObj = civ->transform();
    ZombieBehavior* z =
        makeZombie({0, 0, 10}, [](ZombieBehavior& z) { z.m_ZombieBehavior = ZombieBehavior::e_ZombieBehavior::AttackOthers; });
    frames(1);
    z->SetAlert();
    EXPECT_EQ(z->m_Animstate, State::Run);
    EXPECT_EQ(z->_char.get(), ch);
    expectNear(z->m_Agent->destination(), {4, 0, 4});

    z->DamagetoPlayer();
    EXPECT_FLOAT_EQ(ch->_fCurrentHealth, 92);
    EXPECT_FLOAT_EQ(pc->mf_PlayerCurrentHealth, 100); // the player is not its target

    // The blow after the civilian's death does no damage but sends the zombie back to Idle.
    // SetAnimState writes no "AnimCount" for Idle, so the 1 that replaces the running value comes
    // from this path itself.
    ch->_fCurrentHealth = 0;
    z->DamagetoPlayer();
    EXPECT_EQ(z->m_Animstate, State::Idle);
    EXPECT_EQ(animCount(z), 1);
}

struct BlowCase {
    const char* name;
    Rig rig;
    bool flying;
    GameManager::e_GameState state;
    float health; // player health before the blow
    float after;
};

TEST_F(ZombieBehaviorTest, BlowLandsOnlyInGamePlayOnALivingPlayer) {
    using GS = GameManager::e_GameState;
    // From 100 health the blows cost 35 for a humanoid, 101 for a generic on foot and 30 for a
    // flyer, so the second kills at once. Health is not held at zero: 10 - 35 = -25.
    const std::vector<BlowCase> cases = {
        {"humanoid", Rig::Humanoid, false, GS::GamePlay, 100, 65},
        {"generic", Rig::Generic, false, GS::GamePlay, 100, -1},
        {"generic flying", Rig::Generic, true, GS::GamePlay, 100, 70},
        {"paused", Rig::Humanoid, false, GS::Pause, 100, 100},
        {"level failed", Rig::Humanoid, false, GS::LF, 100, 100},
        {"revive page", Rig::Humanoid, false, GS::Revive, 100, 100},
        {"player already dead", Rig::Humanoid, false, GS::GamePlay, 0, 0},
        {"player at 10 goes below zero", Rig::Humanoid, false, GS::GamePlay, 10, -25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ZombieBehavior* z = makeZombie({0, 0, 1}, [&](ZombieBehavior& z) {
            z.m_RigType = c.rig;
            z._isFlyingType = c.flying;
        });
        frames(1);
        // State and health are changed after the first frame, right before the blow, so nothing
        // else runs in between.
        gm->m_GameState = c.state;
        pc->mf_PlayerCurrentHealth = c.health;
        z->DamagetoPlayer();
        EXPECT_FLOAT_EQ(pc->mf_PlayerCurrentHealth, c.after);
        if (c.flying) {
            // The test neither alerts the flyer nor sets its state, yet it must stand in Attack
            // once its blow is done.
            EXPECT_EQ(z->m_Animstate, State::Attack);
        }
    }
}

TEST_F(ZombieBehaviorTest, AttackClipLandsABlowEachCycleButOnlyDuringGamePlay) {
    ZombieBehavior* z = makeZombie({0, 0, 1.2f});
    frames(1);
    z->m_Agent->stoppingDistance = 2.0f;
    z->m_Agent->isStopped(true);
    z->SetAlert();
    // Shared by both loops and not reset between them: at most 120 frames to start the attack, and
    // about 240 in all to see the first blow. It keeps a zombie that never strikes from hanging
    // the test.
    int guard = 0;
    while (z->m_Animstate != State::Attack && guard++ < 120) frames(1);
    ASSERT_EQ(z->m_Animstate, State::Attack);
    double attackStart = gs::Time::time();
    while (pc->mf_PlayerCurrentHealth == 100.0f && guard++ < 240) frames(1);
    // The test clip raises its event half a second in, so that is when the first blow is due.
    EXPECT_NEAR(gs::Time::time() - attackStart, 0.5, 0.1);
    EXPECT_FLOAT_EQ(pc->mf_PlayerCurrentHealth, 65);
    // The clip lasts one second and loops, so one more second holds exactly one more blow: 65 - 35
    // = 30.
    seconds(1.0);
    EXPECT_FLOAT_EQ(pc->mf_PlayerCurrentHealth, 30);

    // The clip keeps playing while paused, but its blows do not land.
    gm->m_GameState = GameManager::e_GameState::Pause;
    seconds(2.0);
    EXPECT_FLOAT_EQ(pc->mf_PlayerCurrentHealth, 30);
    gm->m_GameState = GameManager::e_GameState::GamePlay;
    // The pause lasted two whole cycles, so the clip is at the same point as before and this
    // second again holds one blow: 30 - 35 = -5.
    seconds(1.0);
    EXPECT_FLOAT_EQ(pc->mf_PlayerCurrentHealth, -5);
}

TEST_F(ZombieBehaviorTest, ShotFlyerStopsItsFlightAndDropsOutOfTheSky) {
    auto* pathObj = gs::GameObject::Create("Path");
    auto* path = pathObj->AddComponent<gs::WaypointPath>();
    for (glm::vec3 p : {glm::vec3(0, 6, 12), glm::vec3(0, 6, -12)}) {
        auto* w = gs::GameObject::Create("Point");
        w->transform()->SetParent(pathObj->transform());
        w->transform()->position(p);
    }
    ZombieBehavior* z = makeZombie({0, 6, 12}, [](ZombieBehavior& z) {
        z.m_RigType = Rig::Generic;
        // makeZombie adds no agent to a flying zombie, so m_Agent is null for the rest of this
        // test.
        z._isFlyingType = true;
        z.mf_MaxHealth = 60;
    });
    auto* body = gs::GameObject::Create("Body");
    body->transform()->SetParent(z->transform());
    body->transform()->localPosition({0, 0, 0});
    body->AddComponent<gs::SphereCollider>();
    auto* mover = z->gameObject()->AddComponent<gs::WaypointMover>();
    mover->SetPath(path);
    mover->speed = 2.0f;
    mover->StartMove();
    frames(1);
    EXPECT_EQ(z->m_Agent.get(), nullptr);
    z->SetAlert(); // flyers ignore alerts
    EXPECT_EQ(z->m_Animstate, State::Idle);

    z->ApplyDamage(100, 0);                 // halved: 50 of 60
    EXPECT_EQ(z->m_Animstate, State::Idle); // no flinch in the air
    EXPECT_TRUE(mover->isMoving());
    // Another 50 against the 10 left is the end of it.
    z->ApplyDamage(100, 0);
    EXPECT_EQ(animCount(z), 2);
    EXPECT_FALSE(mover->isMoving());
    // The rigid body appears on the zombie itself at death. It is light and not kinematic, so
    // gravity takes over once the mover has stopped.
    auto* rb = z->GetComponent<gs::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass(), 0.1f);
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_TRUE(level->m_LevelTargets[0].mlist_Zombies.empty());
    EXPECT_EQ(level->mi_DoneCount, 1);
    float height = z->transform()->position().y;
    seconds(0.5);
    // Half a second of free fall at 9.81 is about 1.2 units, so 0.5 shows a real drop with room to
    // spare.
    EXPECT_LT(z->transform()->position().y, height - 0.5f);
}

// A body part with its own rigid body under the zombie, as a ragdoll has.
gs::Rigidbody* addLimb(ZombieBehavior* z, const char* name, glm::vec3 local) {
    // Call this before the zombie's first frame: that is when the bodies below it are expected in
    // _rigid and made kinematic, and those are the ones death sets free.
    auto* limb = gs::GameObject::Create(name);
    limb->transform()->SetParent(z->transform());
    limb->transform()->localPosition(local);
    limb->AddComponent<gs::SphereCollider>();
    return limb->AddComponent<gs::Rigidbody>();
}

TEST_F(ZombieBehaviorTest, DeathIsReportedOnceAndTurnsTheBodyIntoAPushedRagdoll) {
    // The content folder has to be known before the template below can be loaded from it.
    gs::Paths::setContentDir(GS_CONTENT_DIR);
    gs::GameObject* soundObj = gs::Templates::Instantiate("SoundManager");
    ASSERT_NE(soundObj, nullptr);
    SoundManager* sounds = soundObj->GetComponent<SoundManager>();
    auto hurtSounds = [&] {
        int n = 0;
        // isPlaying() adds 1 for each source that is sounding, so n tells one hurt sound from
        // several at once.
        for (auto& s : sounds->Sound_Hurt) n += s->isPlaying();
        return n;
    };
    auto fallSounds = [&] { return int(sounds->Sound_ZombieBodyFall->isPlaying()); };
    ZombieBehavior* z = makeZombie();
    gs::Rigidbody* chest = addLimb(z, "Chest", {0, 1.2f, 0});
    gs::Rigidbody* leg = addLimb(z, "Leg", {0, 0.4f, 0});
    auto* marker = z->gameObject()->AddComponent<gs::MinimapMarker>();
    // A second zombie in the same wave shows that death removes the right entry and not the whole
    // list.
    ZombieBehavior* other = makeZombie({3, 0, 10});
    frames(1);
    ASSERT_EQ(z->_rigid.size(), 2u);
    EXPECT_TRUE(chest->isKinematic());
    EXPECT_TRUE(leg->isKinematic());

    z->ApplyDamage(150, 10);
    // The second deadly blow must change nothing: one kill counted, one entry removed and one hurt
    // sound.
    z->ApplyDamage(150, 10);
    EXPECT_EQ(level->mi_DoneCount, 1);
    ASSERT_EQ(level->m_LevelTargets[0].mlist_Zombies.size(), 1u);
    EXPECT_EQ(level->m_LevelTargets[0].mlist_Zombies[0].get(), other);
    EXPECT_TRUE(z->_canFade);
    EXPECT_FALSE(marker->visible);
    EXPECT_FALSE(chest->isKinematic());
    EXPECT_FALSE(leg->isKinematic());
    EXPECT_FALSE(z->m_Animator->enabled());
    EXPECT_FALSE(z->m_Agent->enabled());
    // The disabled agent gives way to an obstacle, so the body still takes up room on the mesh.
    EXPECT_NE(z->GetComponent<gs::NavMeshObstacle>(), nullptr);
    EXPECT_EQ(hurtSounds(), 1);

    // Pushed away from the player, who stands at the origin behind it.
    frames(3);
    // The zombie stands at z = 10 and the player at 0, so a push away from the player points along
    // +z.
    EXPECT_GT(chest->velocity().z, 0.0f);

    // With the three frames above this makes 0.45 s, still silent; the next 0.1 s reaches 0.55 s,
    // so the fall is heard about half a second after death.
    seconds(0.4);
    EXPECT_EQ(fallSounds(), 0);
    seconds(0.1);
    EXPECT_EQ(fallSounds(), 1);
}

TEST_F(ZombieBehaviorTest, DeadBodyFlickersAndIsGoneThreeAndAHalfSecondsAfterDeath) {
    ZombieBehavior* z = makeZombie();
    auto* skin = gs::GameObject::Create("Skin");
    skin->transform()->SetParent(z->transform());
    // This skin is not put into mesh_Zombie, and the body blinks. The fading test below does add
    // its renderer there and sees the alpha drop instead.
    auto* renderer = skin->AddComponent<gs::MeshRenderer>();
    // A Ref turns false once its object is destroyed, where a plain pointer could not tell.
    gs::Ref<gs::GameObject> body = z->gameObject();
    frames(1);
    z->ApplyDamage(150, 10);

    // The body stays fully visible for the first 1.45 s; the blinking falls in the second that
    // follows.
    seconds(1.45);
    EXPECT_TRUE(renderer->enabled());
    bool hidden = false, shown = false;
    for (int i = 0; i < 60; ++i) {
        // Each frame marks one of the two flags, so both are set only if the renderer was seen on
        // and off.
        frames(1);
        (renderer->enabled() ? shown : hidden) = true;
    }
    EXPECT_TRUE(hidden && shown);
    seconds(0.8); // 3.25 s after death
    EXPECT_TRUE(body);
    // Brings the total to 3.6 s, just past the moment of removal.
    seconds(0.35);
    EXPECT_FALSE(body);
}

TEST_F(ZombieBehaviorTest, FadingBodyLosesAlphaEveryFrameAndGoesSoonAfterItIsClear) {
    ZombieBehavior* z = makeZombie();
    auto* skin = gs::GameObject::Create("Skin");
    skin->transform()->SetParent(z->transform());
    auto* renderer = skin->AddComponent<gs::MeshRenderer>();
    // A low starting alpha keeps the test short: at 0.02 a frame, 0.1 lasts five frames where 1.0
    // would last fifty.
    renderer->material()->color({1, 1, 1, 0.1f});
    z->mesh_Zombie.emplace_back(renderer);
    gs::Ref<gs::GameObject> body = z->gameObject();
    frames(1);
    z->ApplyDamage(150, 10);
    frames(1);
    EXPECT_NEAR(renderer->material()->color().a, 0.08f, 1e-5f);
    frames(4); // alpha reaches zero on the fifth frame; removal follows 0.1 s later
    EXPECT_LE(renderer->material()->color().a, 0.0f);
    // Being clear is not yet being gone: the body must outlive its last visible frame.
    EXPECT_TRUE(body);
    seconds(0.15);
    EXPECT_FALSE(body);
}

TEST_F(ZombieBehaviorTest, SlowMotionHalvesAnimationAndCrawlsTheAgentButSparesTheDead) {
    ZombieBehavior* walker = makeZombie({0, 0, 10}, [](ZombieBehavior& z) {
        z.m_Animstate = State::Walk;
        z.mf_WalkSpeed = 1.5f;
    });
    ZombieBehavior* victim = makeZombie({2, 0, 10});
    frames(1);
    walker->Call_SlowMotion(true);
    victim->Call_SlowMotion(true);
    EXPECT_FLOAT_EQ(walker->m_Animator->speed, 0.5f);
    // The walking speed drops from 1.5 to 1.0, so it is not halved as the animation is.
    EXPECT_FLOAT_EQ(walker->m_Agent->speed(), 1.0f);

    victim->ApplyDamage(200, 5);
    // Noted after death and before the release, so the comparison shows that ending slow motion
    // leaves a dead zombie's animator alone.
    float deadSpeed = victim->m_Animator->speed;
    walker->Call_SlowMotion(false);
    victim->Call_SlowMotion(false);
    EXPECT_FLOAT_EQ(walker->m_Animator->speed, 1.0f);
    // The speed comes back as the 1.5 given in mf_WalkSpeed.
    EXPECT_FLOAT_EQ(walker->m_Agent->speed(), 1.5f);
    EXPECT_FLOAT_EQ(victim->m_Animator->speed, deadSpeed);
}

TEST_F(ZombieBehaviorTest, IdleGroanSoundsForTwoSecondsAndEndsWithDeath) {
    auto* groan = gs::GameObject::Create("Groan");
    groan->SetActive(false);
    ZombieBehavior* z = makeZombie({0, 0, 10}, [&](ZombieBehavior& z) { z.zombieIdleSound = groan; });
    frames(1);
    // -1 means not seen yet. The search gives up after eight seconds, and the ASSERT below then
    // fails if no groan began.
    double firstOn = -1, firstOff = -1;
    for (int i = 0; i < 60 * 8 && firstOff < 0; ++i) {
        frames(1);
        double t = gs::Time::time();
        if (groan->activeSelf() && firstOn < 0) firstOn = t;
        if (!groan->activeSelf() && firstOn >= 0 && firstOff < 0) firstOff = t;
    }
    ASSERT_GE(firstOn, 0);
    // The wait before the first groan varies, so a window from 2 to about 4 seconds is accepted,
    // while its length is fixed.
    EXPECT_GE(firstOn, 2.0);
    EXPECT_LE(firstOn, 4.1);
    EXPECT_NEAR(firstOff - firstOn, 2.0, 0.05);

    z->ApplyDamage(200, 5);
    // The groan repeats through a pending call by name, which death has to cancel.
    EXPECT_FALSE(z->IsInvoking("PlayIdleGroan"));
}

TEST_F(ZombieBehaviorTest, JumperLeapsAfterItsDelayAndIsAlertedOnLanding) {
    auto* landing = gs::GameObject::Create("Landing");
    landing->transform()->position({0, 0, 6});
    ZombieBehavior* z = makeZombie({0, 0, 10}, [&](ZombieBehavior& z) {
        z.mb_JumpBehave = true;
        z._fJumpDelay = 1.0f;
        z.mt_JumpPos = landing->transform();
    });
    frames(1);
    // While mb_JumpBehave is set an alert does nothing, so the zombie stays idle until its own
    // delay of one second is over.
    z->SetAlert(); // the wave's first shot does not pull it off its ledge
    EXPECT_EQ(z->m_Animstate, State::Idle);
    seconds(1.05);
    EXPECT_EQ(z->m_Animstate, State::Jump);
    EXPECT_FLOAT_EQ(z->m_Agent->speed(), 5.0f);
    expectNear(z->m_Agent->destination(), {0, 0, 6});
    // The leap covers 4 units at speed 5, about 0.8 s, so 1.4 s leaves time to land.
    seconds(1.4);
    // Landing clears the flag, which opens the way for the alert, and the destination changes from
    // the landing point to the player at the origin.
    EXPECT_FALSE(z->mb_JumpBehave);
    EXPECT_TRUE(z->m_Animstate == State::Walk || z->m_Animstate == State::Run);
    expectNear(z->m_Agent->destination(), {0, 0, 0});
}

} // namespace
