// A player's path through the console: the language screen of the start-up canvas, each of the
// thirty buttons pressed in turn, and the words of the pop-up and the play scene's pause page in
// the chosen language.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "platform/app/Console.h"
#include "platform/core/Log.h"
#include "platform/core/Module.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/services/Localisation.h"
#include "platform/services/RemoteAddresses.h"
#include "platform/store/Prefs.h"

namespace {

using gs::Localisation;

// Plays the language screen through console commands alone and compares the replies, so commands,
// modules, scenes and labels are exercised together. SetUp opens an empty store, installs the
// commands and starts just the two modules the path needs. The test then opens the pop-up in the
// start-up scene, clicks through the languages, and carries the last choice into the play scene.
// Expected words come from a separate Localisation, which has to be switched to the same language
// before each comparison.
class LanguageConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        gs::World::get().reset();
        gs::Log::setEcho(false);
        gs::Paths::setContentDir(GS_CONTENT_DIR);
        dir_ = std::filesystem::temp_directory_path() / ("gs-lang-console-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        gs::Paths::setDataDir(dir_);
        gs::Prefs::open(dir_);
        ASSERT_TRUE(gs::RemoteAddresses::setBase("http://127.0.0.1:9")); // nothing listens: no network
        Localisation::instance().setCurrentLanguage(Localisation::kEnglish);
        gs::Console::installCoreCommands(1.0 / 60.0);
        gs::AppConfig config;
        config.headless = true;
        // The name is tested before start() is called, so other modules are never started.
        // started_ holds just those that did start, which is what TearDown may stop.
        for (gs::Module* m : gs::Modules::all())
            if ((std::strcmp(m->name(), "ui") == 0 || std::strcmp(m->name(), "localisation") == 0) && m->start(config))
                started_.push_back(m);
        // Two means both modules were found and both started; a renamed or failing one stops the
        // test here instead of at some later reply.
        ASSERT_EQ(started_.size(), 2u);
    }
    void TearDown() override {
        // Objects are destroyed while the modules are still running, and the language is put back
        // before the store closes.
        gs::World::get().reset();
        for (gs::Module* m : started_) m->stop();
        Localisation::instance().setCurrentLanguage(Localisation::kEnglish);
        gs::RemoteAddresses::setBase(std::nullopt);
        gs::Prefs::close();
        std::filesystem::remove_all(dir_);
    }
    std::string q(const std::string& cmd) { return gs::Console::reply(cmd); }

    std::filesystem::path dir_;
    std::vector<gs::Module*> started_;
};

TEST_F(LanguageConsoleTest, EachButtonOfTheLanguageScreenSwitchesEveryLabel) {
    ASSERT_EQ(q("load StartUp"), "ok");
    ASSERT_EQ(q("frames 2"), "ok");
    ASSERT_EQ(q("call ZAROConfigs OpenLocalizePopup"), "ok");
    ASSERT_EQ(q("frames 2"), "ok");
    ASSERT_EQ(q("active UI_LanguagesPopup"), "ok true");
    const std::string found = q("find UI_LanguagesPopup"); // wherever the canvas mounts it
    // rfind with position 0 is a "starts with" test. Cutting the three characters of "ok " then
    // leaves the bare path for the text commands below.
    ASSERT_EQ(found.rfind("ok ", 0), 0u) << found;
    const std::string popup = found.substr(3);

    Localisation table(std::filesystem::path(GS_CONTENT_DIR) / "lang");
    for (int i = 0; i < Localisation::kLanguageCount; ++i) {
        const auto& info = Localisation::languages()[std::size_t(i)];
        table.setCurrentLanguage(i);
        // The click goes by object name, which for these buttons is the language's name; the frame
        // after it lets the press take effect before the replies are read.
        ASSERT_EQ(q(std::string("click ") + info.name), "ok") << info.name;
        ASSERT_EQ(q("frames 1"), "ok");
        EXPECT_EQ(q("pref get languagenumber"), "ok " + std::to_string(i));
        EXPECT_EQ(q("pref get selectedLanguageButton"), "ok " + std::to_string(i));
        EXPECT_EQ(q("lang"), "ok " + std::to_string(i) + " " + info.name + " " + info.code);
        EXPECT_EQ(q("text " + popup + "/Window/Title"), "ok " + table.text(110)) << info.name;
        EXPECT_EQ(q("text " + popup + "/Window/Btn_Close/Label"), "ok " + table.text(190)) << info.name;
        // The button's label is the exception: it shows the language's own name whatever language
        // is active, while title and close label follow the choice.
        EXPECT_EQ(q("text " + popup + "/Window/Buttons/" + info.name + "/Label"), std::string("ok ") + info.ownName);
    }

    // The choice holds in the play scene: its HUD and pages read Vietnamese, the last one pressed.
    ASSERT_EQ(q("lang"), "ok 29 Vietnamese vi");
    ASSERT_EQ(q("load Theme_1"), "ok");
    ASSERT_EQ(q("frames 3"), "ok");
    table.setCurrentLanguage(29);
    EXPECT_EQ(q("text HUD/Controls/Btn_Shoot/Label"), "ok " + table.text(180));
    // Opens the pause page through its handler; the frames give the page time to show before its
    // texts are read.
    ASSERT_EQ(q("call InGameUIHandler OnBtnClick Btn_Pause"), "ok");
    ASSERT_EQ(q("frames 3"), "ok");
    EXPECT_EQ(q("text HUD/PausePage/Title"), "ok " + table.text(27));
    EXPECT_EQ(q("text HUD/PausePage/Btn_Resume/Label"), "ok " + table.text(115));

    // Switching from the console re-reads the open page at once.
    table.setCurrentLanguage(1);
    // No frames command stands between this and the next reply, so the open page has to be re-read
    // by the command itself.
    ASSERT_EQ(q("lang Arabic"), "ok 1 Arabic ar");
    EXPECT_EQ(q("text HUD/PausePage/Title"), "ok " + table.text(27));
    // A refused name must leave the language alone: word 12 is still expected in Arabic right
    // after it.
    EXPECT_EQ(q("lang Klingon"), "err no language Klingon");
    EXPECT_EQ(q("lang text 12"), "ok " + table.text(12));
    EXPECT_EQ(q("lang text 400"), "err no word identifier 400");
}

} // namespace
