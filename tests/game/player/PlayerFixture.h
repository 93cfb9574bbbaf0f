#pragma once
// A bare play scene for the player's and the weapons' tests: controller in GamePlay, HUD and a
// level that do not run their own start-up, a fresh settings store, and the built-in platform
// door (flat floor, timed clips) unless a case installs its own hooks.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/play/GameManager.h"
#include "game/play/InGameUIHandler.h"
#include "game/play/LevelInfo.h"
#include "game/player/PlayerPlatform.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "game/state/StaticVariables.h"
#include "platform/app/Input.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/store/Prefs.h"

class PlayerFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("gs-player-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dir);
        gs::Paths::setDataDir(dir);
        gs::Prefs::open(dir);

        gs::World::get().reset();
        gs::Input::Install();
        gs::Input::Reset();
        gs::Random::InitState(11);
        gs::Time::timeScale(1.f);
        PlayerPlatform::Reset();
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
    }

    void TearDown() override {
        gs::World::get().reset();
        gs::Input::Reset();
        PlayerPlatform::Reset();
        StaticVariables::m_GameMode = StaticVariables::e_GameMode::Career;
        gs::Prefs::close();
        std::filesystem::remove_all(dir);
    }

    // An object under `parent` (or at the root).
    gs::GameObject* child(const std::string& name, gs::GameObject* parent = nullptr) {
        auto* o = gs::GameObject::Create(name);
        if (parent) o->transform()->SetParent(parent->transform(), false);
        return o;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) gs::World::get().step(kFrame);
    }
    void seconds(double s) { frames(int(s * 60.0 + 0.5)); }

    std::filesystem::path dir;
    InGameUIHandler* hud = nullptr;
    LevelInfo* level = nullptr;
    GameManager* gm = nullptr;
};
