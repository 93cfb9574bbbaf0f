#pragma once
// A bare play scene for zombie tests: controller, player, HUD and one level, none of which run
// their own start-up, so each case sets exactly the state it needs.

#include <gtest/gtest.h>

#include "game/play/GameManager.h"
#include "game/play/InGameUIHandler.h"
#include "game/play/LevelInfo.h"
#include "game/play/SurvivalMode.h"
#include "game/player/playercontroller.h"
#include "game/state/StaticVariables.h"
#include "game/zombies/CharBehavior.h"
#include "game/zombies/ZombieBehavior.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"

class PlayFixture : public ::testing::Test {
protected:
    using State = ZombieBehavior::e_AnimState;
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        gs::World::get().reset();
        gs::Random::InitState(7);
        StaticVariables::m_GameMode = StaticVariables::e_GameMode::Career;

        player = gs::GameObject::Create("Player");
        pc = player->AddComponent<playercontroller>();
        pc->enabled(false);
        pc->mf_PlayerCurrentHealth = 100.0f;

        auto* hudObj = gs::GameObject::Create("HUD");
        hud = hudObj->AddComponent<InGameUIHandler>();
        hud->enabled(false);

        auto* levelObj = gs::GameObject::Create("Level");
        level = levelObj->AddComponent<LevelInfo>();
        level->enabled(false);
        level->m_LevelTargets.resize(1);

        auto* gmObj = gs::GameObject::Create("GameManager");
        gm = gmObj->AddComponent<GameManager>();
        gm->enabled(false);
        gm->m_GameState = GameManager::e_GameState::GamePlay;
        gm->mg_PlayerIns = player;
        gm->scr_LevelInfo = level;

        // A flat street of 40 x 40 units around the origin to walk on.
        if (walkable) {
            std::vector<glm::vec3> v = {{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}};
            gs::NavMeshBuildSettings settings;
            settings.cellSize = 0.5f;
            gs::NavMesh::BuildFromTriangles(v, {0, 1, 2, 0, 2, 3}, settings);
        }
    }

    void TearDown() override {
        gs::World::get().reset();
        gs::NavMesh::Clear();
        StaticVariables::m_GameMode = StaticVariables::e_GameMode::Career;
    }

    // A zombie standing at `pos`, set up by `setup` before its first frame, listed in wave 0.
    template <class F>
    ZombieBehavior* makeZombie(glm::vec3 pos, F&& setup) {
        auto* obj = gs::GameObject::Create("Zombie");
        obj->tag("Zombie");
        obj->transform()->position(pos);
        auto* z = obj->AddComponent<ZombieBehavior>();
        setup(*z);
        if (!z->_isFlyingType) obj->AddComponent<gs::NavMeshAgent>();
        obj->AddComponent<gs::Animator>()->runtimeAnimatorController(zombieController());
        level->m_LevelTargets[0].mlist_Zombies.push_back(z);
        return z;
    }
    ZombieBehavior* makeZombie(glm::vec3 pos = {0, 0, 10}) {
        return makeZombie(pos, [](ZombieBehavior&) {});
    }

    // "AnimCount" picks idle or an attack whose clip strikes half a second in, once per second.
    static gs::ControllerPtr zombieController() {
        static gs::ControllerPtr controller = [] {
            auto c = std::make_shared<gs::AnimatorController>();
            c->name = "ZombieTest";
            c->AddParameter("AnimCount", gs::AnimatorParameterDef::Type::Int);
            auto still = std::make_shared<gs::AnimationClip>("test_still");
            still->length(1.0f);
            still->loop(true);
            auto attack = std::make_shared<gs::AnimationClip>("test_attack");
            attack->length(1.0f);
            attack->loop(true);
            attack->AddEvent(0.5f, "DamagetoPlayer");
            c->AddState("idle", still).AddState("attack", attack);
            using Mode = gs::AnimatorCondition::Mode;
            for (int n : {13, 14}) {
                gs::AnimatorTransitionDef t;
                t.to = "attack";
                t.duration = 0.0f;
                t.conditions = {{"AnimCount", Mode::Equals, float(n)}};
                c->AddTransition(t);
            }
            gs::AnimatorTransitionDef back;
            back.to = "idle";
            back.duration = 0.0f;
            back.conditions = {{"AnimCount", Mode::NotEqual, 13.0f}, {"AnimCount", Mode::NotEqual, 14.0f}};
            c->AddTransition(back);
            return c;
        }();
        return controller;
    }
    static int animCount(const ZombieBehavior* z) { return z->m_Animator->GetInteger("AnimCount"); }

    // Points on the walkable mesh: the same spot on the ground (the mesh lies a cell above it).
    static void expectNear(const glm::vec3& a, const glm::vec3& b) {
        EXPECT_NEAR(a.x, b.x, 0.05f);
        EXPECT_NEAR(a.y, b.y, 0.3f);
        EXPECT_NEAR(a.z, b.z, 0.05f);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) gs::World::get().step(kFrame);
    }
    void seconds(double s) { frames(int(s * 60.0 + 0.5)); }

    // Cases that never move a zombie skip the walkable mesh (agents then stay put).
    bool walkable = true;
    gs::GameObject* player = nullptr;
    playercontroller* pc = nullptr;
    InGameUIHandler* hud = nullptr;
    LevelInfo* level = nullptr;
    GameManager* gm = nullptr;
};
