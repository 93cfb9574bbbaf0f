#pragma once
// What the tests that play whole levels through the console share: a fresh world and settings
// store per case, the console with the play-time "aim" command, one-line replies, and whether
// the level is over.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "game/play/GameManager.h"
#include "game/player/AimCommand.h"
#include "platform/app/Console.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/store/Prefs.h"

template <class Param>
class LevelConsoleTest : public ::testing::TestWithParam<Param> {
protected:
    static constexpr double kFrameTime = 1.0 / 30.0;

    // `folder` names the scratch store, one per process (CTest runs binaries side by side).
    explicit LevelConsoleTest(const char* folder) : folder_(folder) {}

    void SetUp() override {
        gs::World::get().reset();
        gs::Log::setEcho(false);
        gs::Paths::setContentDir(GS_CONTENT_DIR);
        dir = std::filesystem::temp_directory_path() / (std::string(folder_) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        gs::Prefs::open(dir);
        gs::Console::installCoreCommands(kFrameTime);
        // what the game's player module does at start-up: the play-time "aim"
        AimCommand::Register();
        gs::Time::timeScale(1);
    }
    void TearDown() override {
        gs::World::get().reset();
        gs::Prefs::close();
        std::filesystem::remove_all(dir);
    }
    std::string q(const std::string& cmd) { return gs::Console::reply(cmd); }
    static GameManager::e_GameState state() {
        GameManager* gm = GameManager::_instance.get();
        return gm ? gm->m_GameState : GameManager::e_GameState::None;
    }
    // Won, lost, or dead with the revive offer up (a bot never takes it: a death is a loss).
    static bool over() {
        return state() == GameManager::e_GameState::LC || state() == GameManager::e_GameState::LF ||
               state() == GameManager::e_GameState::Revive;
    }

    std::filesystem::path dir;

private:
    const char* folder_;
};
