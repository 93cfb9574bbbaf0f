#pragma once
// A bare play scene for the player's and the weapons' tests, on the engine itself: controller in
// GamePlay, HUD and a level that do not run their own start-up, a fresh settings store, a floor
// to stand on, and helpers for clip players, sound sources and targets.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/play/GameManager.h"
#include "game/play/InGameUIHandler.h"
#include "game/play/LevelInfo.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/breakable.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/app/Input.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "tests/support/ScratchStore.h"

class PlayerFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        dir = store.open("player");

        gs::World::get().reset();
        gs::Input::Install();
        gs::Input::Reset();
        gs::Random::InitState(11);
        gs::Time::timeScale(1.f);
        gs::AudioModule::installFrameHook(); // sounds play on the frame clock
        StaticVariables::m_GameMode = StaticVariables::e_GameMode::Career;

        auto* hudObj = gs::GameObject::Create("HUD");
        hud = hudObj->AddComponent<InGameUIHandler>();
        hud->enabled(false);
        auto* levelObj = gs::GameObject::Create("Level");
        level = levelObj->AddComponent<LevelInfo>();
        level->enabled(false);
        auto* gmObj = gs::GameObject::Create("GameManager");
        gm = gmObj->AddComponent<GameManager>();
        gm->enabled(false);
        gm->m_GameState = GameManager::e_GameState::GamePlay;
        gm->scr_LevelInfo = level;

        // The ground: a slab whose top is at height 0.
        floor = box("Floor", {0.f, -0.5f, 0.f}, {200.f, 1.f, 200.f});
    }

    void TearDown() override {
        gs::World::get().reset();
        gs::Input::Reset();
        StaticVariables::m_GameMode = StaticVariables::e_GameMode::Career;
        store.close();
    }

    // An object under `parent` (or at the root).
    gs::GameObject* child(const std::string& name, gs::GameObject* parent = nullptr) {
        auto* o = gs::GameObject::Create(name);
        if (parent) o->transform()->SetParent(parent->transform(), false);
        return o;
    }

    // A solid box (no body) centred at `centre`.
    gs::GameObject* box(const std::string& name, glm::vec3 centre, glm::vec3 size, gs::GameObject* parent = nullptr) {
        auto* o = child(name, parent);
        o->transform()->position(centre);
        o->AddComponent<gs::BoxCollider>()->size(size);
        return o;
    }

    // A clip player on the model with clips of these lengths; "idle" clips loop.
    gs::Animation* giveClips(gs::GameObject* model, const std::vector<std::pair<std::string, float>>& clips) {
        auto* a = model->AddComponent<gs::Animation>();
        a->playAutomatically = false;
        for (const auto& [name, length] : clips) {
            auto c = std::make_shared<gs::AnimationClip>(name);
            c->length(length);
            c->loop(name.find("idle") != std::string::npos);
            a->clips.push_back(c);
        }
        return a;
    }

    // A flat sound source on the object, silent until played.
    static gs::AudioSource* giveSource(gs::GameObject* obj) {
        auto* s = obj->AddComponent<gs::AudioSource>();
        s->playOnAwake = false;
        s->spatialBlend(0.f);
        return s;
    }

    // A wall of "Target" across the line of fire, 6 units ahead of the origin, that counts the
    // shots it takes (each costs it `perShot` of its health).
    struct Target {
        breakable* wall = nullptr;
        float perShot = 1.f;
        int hits() const { return wall ? int((kTargetHealth - wall->health) / perShot + 0.5f) : 0; }
        void clear() {
            if (wall) wall->health = kTargetHealth;
        }
    };
    static constexpr float kTargetHealth = 1e7f;
    Target target(float perShot) {
        auto* o = box("Target", {0.f, 1.5f, 6.f}, {60.f, 60.f, 1.f});
        Target t;
        t.wall = o->AddComponent<breakable>();
        t.wall->health = kTargetHealth;
        t.perShot = perShot;
        return t;
    }

    // The text a UI object shows.
    static std::string shown(gs::GameObject* obj) {
        auto* t = obj ? obj->GetComponent<gs::Text>() : nullptr;
        return t ? t->text() : std::string("<no text>");
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) gs::World::get().step(kFrame);
    }
    void seconds(double s) { frames(int(s * 60.0 + 0.5)); }

    ScratchStore store;
    std::filesystem::path dir;
    InGameUIHandler* hud = nullptr;
    LevelInfo* level = nullptr;
    GameManager* gm = nullptr;
    gs::GameObject* floor = nullptr;
};
