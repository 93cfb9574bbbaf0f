#pragma once
// The real menu scene from the game's content, in a scratch data folder of its own, driven
// through the automation console. The wall clock is fixed so that nothing reads the machine's.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "game/state/GameSettings.h"
#include "game/state/StaticVariables.h"
#include "platform/app/Console.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/core/World.h"
#include "platform/store/Prefs.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/ScratchStore.h"

class MenuFixture : public ::testing::Test {
protected:
    // 2026-06-01 12:00 local, in ticks.
    static constexpr std::int64_t kT0 = 639'159'120'000'000'000;
    static constexpr std::int64_t kHour = 3600LL * gs::WallClock::kTicksPerSecond;

    ScratchStore store;
    std::filesystem::path dir;

    void SetUp() override {
        gs::World::get().reset();
        gs::Log::setEcho(false);
        gs::Paths::setContentDir(GS_CONTENT_DIR);
        dir = store.open("menu", ScratchStore::DataDir::Keep);
        gs::Console::installCoreCommands(1.0f / 60.0f);
        gs::UiSystem::install();
        gs::WallClock::registerConsole();
        gs::WallClock::set(kT0);
        gs::Random::InitState(5);
        gs::Time::timeScale(1);
        StaticVariables::_iEnablePageID = 100;
        StaticVariables::m_GameMode = StaticVariables::e_GameMode::Career;
        GameSettings::reload();
    }
    void TearDown() override {
        gs::World::get().reset();
        store.close();
        gs::WallClock::reset();
    }
    std::string q(const std::string& cmd) { return gs::Console::reply(cmd); }
    // The value of an "ok VALUE" reply (fails the test on "err").
    std::string v(const std::string& cmd) {
        std::string r = q(cmd);
        EXPECT_EQ(r.rfind("ok", 0), 0u) << cmd << " -> " << r;
        return r.size() > 3 ? r.substr(3) : std::string();
    }
    // Log lines so far that contain `text` (the process keeps counting across tests).
    int logged(const std::string& text) { return std::stoi(v("logged \"" + text + "\"")); }
    void loadMenu(int page) {
        StaticVariables::_iEnablePageID = page;
        ASSERT_EQ(q("load Menu"), "ok");
        q("frames 2");
    }
    static gs::GameObject* find(const std::string& path) { return gs::GameObject::Find(path); }
};
