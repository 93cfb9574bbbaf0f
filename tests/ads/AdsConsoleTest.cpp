// The console's `ads` command over the running services: forcing a network's loads to fail or
// fill, reading which ad of which network is up, finishing or skipping a video, closing an ad.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "ads/AdsController.h"
#include "platform/app/Console.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Module.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/io/Downloads.h"
#include "platform/store/Prefs.h"

namespace {

// Runs the services module headless over a fresh world, log and store. Tests send console commands
// through run and compare the replies.
class AdsConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        gs::World::get().reset();
        gs::Log::setEcho(false);
        // The scripts count log lines with `logged`, so entries left by an earlier test would
        // raise those counts.
        gs::Log::clearHistory();
        gs::Paths::setContentDir(GS_CONTENT_DIR);
        dir = std::filesystem::temp_directory_path() / ("gs-ads-console-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        gs::Paths::setDataDir(dir);
        gs::Prefs::open(dir);
        gs::Console::installCoreCommands(1.0 / 60.0);
        gs::AppConfig config;
        config.headless = true;
        for (gs::Module* m : gs::Modules::all())
            if (std::strcmp(m->name(), "outside-world services") == 0 && m->start(config)) services = m;
        // A module that is absent or does not start leaves the pointer null and ends the test
        // here; TearDown still runs, hence its own check.
        ASSERT_TRUE(services);
    }
    void TearDown() override {
        // The world goes first, so the ad components are gone before the services stop; the store
        // closes before its directory is deleted.
        gs::World::get().reset();
        if (services) services->stop();
        gs::Prefs::close();
        std::filesystem::remove_all(dir);
    }
    // Feeds the script to the console and splits the output into lines. Each command used here
    // answers with one line, so the expected lists match the scripts by position.
    std::vector<std::string> run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        gs::Console::run(in, out);
        std::vector<std::string> lines;
        std::istringstream o(out.str());
        for (std::string l; std::getline(o, l);) lines.push_back(l);
        return lines;
    }

    gs::Module* services = nullptr;
    std::filesystem::path dir;
};

TEST_F(AdsConsoleTest, AdsCommandDrivesTheTestAds) {
    gs::GameObject* g = gs::GameObject::Create("AdsController");
    AdsController* c = g->AddComponent<AdsController>();
    c->xmlLink = "http://127.0.0.1:9/adorder.xml"; // no ad order: the calls below go by network

    // After the failed load the controller still holds its request as open and would not issue
    // another, so the script clears the flag before asking again. The close is refused because the
    // interstitial has no close button yet.
    EXPECT_EQ(run(R"(ads shown
ads load admob interstitial fail
call AdsController RequestAdmobInterstitialAd
wait 1.5
logged HandleFailedToReceiveAd event received
ads load admob fill
set AdsController isInterstitialAdRequested false
call AdsController RequestAdmobInterstitialAd
wait 1.5
call AdsController ShowAdmobInterstitialAd
frames 2
ads shown
ads state
ads close
)"),
              (std::vector<std::string>{"ok none", "ok admob interstitial fail", "ok", "ok", "ok 1", "ok admob all fill", "ok",
                                        "ok", "ok", "ok", "ok", "ok AdMob interstitial", "ok Test ad: AdMob interstitial",
                                        "err no ad can be closed now"}));
    // Behind the ad the game stands still and is silent.
    EXPECT_EQ(gs::World::get().timeScale(), 0.0f);
    EXPECT_EQ(gs::AudioListener::volume(), 0.0f);

    // The wait brings up the close button although the time scale is 0, so this delay does not run
    // on game time. With the ad gone, neither video command has anything to act on.
    EXPECT_EQ(run(R"(wait 2.1
ads state
ads close
frames 2
ads shown
ads video watched
ads video skipped
)"),
              (std::vector<std::string>{"ok", "ok Test ad: AdMob interstitial (close button)", "ok", "ok", "ok none",
                                        "err no rewarded video is counting down", "err no rewarded video is counting down"}));
    EXPECT_EQ(gs::World::get().timeScale(), 1.0f);
    EXPECT_EQ(gs::AudioListener::volume(), 1.0f);

    // `ads video watched` ends the 5 s video early: two frames later the reward is logged once and
    // the close button is there. The last three commands are malformed in different ways (unknown
    // network, an ending other than fail or fill, a missing argument), and each gets its own
    // error.
    EXPECT_EQ(
        run(R"(call AdsController RequestAdmobRewardedAd
wait 1.5
call AdsController ShowAdmobRewardedAd
frames 2
ads shown
ads state
ads video watched
frames 2
logged test ad reward earned: Test ad: AdMob rewarded video
ads state
ads close
frames 2
ads shown
ads load ironsource rewarded fail
ads load unity fail
ads load admob banner sometimes
ads video
)"),
        (std::vector<std::string>{"ok", "ok", "ok", "ok", "ok AdMob rewarded", "ok Test ad: AdMob rewarded video (5 s)", "ok",
                                  "ok", "ok 1", "ok Test ad: AdMob rewarded video (reward earned, close button)", "ok", "ok",
                                  "ok none", "ok ironsource rewarded fail", "err unknown ad network: unity (admob or ironsource)",
                                  "err ads load ends with fail or fill",
                                  "err usage: ads state|shown|banners|close|click, ads video watched|skipped, ads load "
                                  "admob|ironsource [banner|interstitial|rewarded|all] fail|fill"}));
}

} // namespace
