// What a full-screen test ad costs the play scene: Theme_1 running at 1280x720 offscreen with
// every module of the game started (renderer, sound, services and their test-ad overlay), an
// AdMob interstitial is requested, shown over the level for 2.5 s and closed. Each frame is
// timed from the call that opens or closes the ad to the end of the frame that shows it.
//
//   bench_ads
//
// Counters: show_first_ms is the frame that opens the first ad (its texts meet the glyph atlas
// for the first time), show_ms and close_ms the worst frames that open and close it after that,
// ad_median_ms and ad_worst_ms the frames while it is up, level_median_ms and level_worst_ms the
// frames of the level without an ad beside them; over_16ms counts ad frames above 16 ms.
// llvmpipe draws the level itself at about 15 ms a frame at this size, so the level's own frames
// tell how loaded the machine was.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "ads/AdsController.h"
#include "game/state/StaticVariables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Module.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"
#include "platform/services/TestAdStage.h"
#include "platform/store/Prefs.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
bool gReady = false;

// Offscreen frames are never presented, so the driver would defer their drawing to whichever
// later frame waits for it; finishing each frame charges every frame its own drawing.
void step() {
    gs::World::get().step(kDt);
    glFinish();
}

double timedFrame() {
    const auto t0 = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void frames(int n) {
    for (int i = 0; i < n; ++i) step();
}

void BM_InterstitialOverThePlayScene(benchmark::State& state) {
    if (!gReady) {
        state.SkipWithError("the game's modules did not start");
        return;
    }
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Career;
    if (!gs::SceneManager::LoadSceneNow("Theme_1")) {
        state.SkipWithError("Theme_1 did not load");
        return;
    }
    gs::GameObject* g = gs::GameObject::Create("AdsController");
    AdsController* ads = g->AddComponent<AdsController>();
    ads->xmlLink = "http://127.0.0.1:9/adorder.xml"; // no order needed: the AdMob steps are called directly
    frames(120);

    std::vector<double> level, during, shows, closes;
    int over = 0;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) level.push_back(timedFrame());
        ads->isInterstitialAdRequested = false;
        ads->RequestAdmobInterstitialAd();
        frames(90); // the test SDK answers after 1 s
        auto t0 = std::chrono::steady_clock::now();
        ads->ShowAdmobInterstitialAd();
        step();
        const double s = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!gs::TestAdStage::shared().fullScreen()) {
            state.SkipWithError("the interstitial did not show");
            return;
        }
        shows.push_back(s);
        for (int i = 0; i < 150; ++i) during.push_back(timedFrame());
        t0 = std::chrono::steady_clock::now();
        gs::TestAdStage::shared().pressClose();
        step();
        const double c = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        closes.push_back(c);
        over += (s > 16.0) + (c > 16.0);
        state.SetIterationTime((s + c) / 1000.0);
        frames(30);
    }
    for (double d : during) over += d > 16.0;
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    auto worst = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
    state.counters["show_first_ms"] = shows.empty() ? 0.0 : shows.front();
    state.counters["show_ms"] = worst(std::vector<double>(shows.begin() + (shows.size() > 1), shows.end()));
    state.counters["close_ms"] = worst(closes);
    state.counters["ad_median_ms"] = median(during);
    state.counters["ad_worst_ms"] = worst(during);
    state.counters["level_median_ms"] = median(level);
    state.counters["level_worst_ms"] = worst(level);
    state.counters["over_16ms"] = over;
}
BENCHMARK(BM_InterstitialOverThePlayScene)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    gs::Log::setEcho(false);
    gs::Paths::setContentDir(GS_CONTENT_DIR);
    const auto dir = std::filesystem::temp_directory_path() / ("gs-bench-ads-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    gs::Paths::setDataDir(dir);
    gs::AppConfig config;
    config.offscreen = true;
    config.width = 1280;
    config.height = 720;
    config.fixedFrameTime = kDt;
    config.dataDir = dir.string();
    gs::Random::InitState(1);
    gs::AppState::setConfig(config);
    gs::World& world = gs::World::get();
    world.setRealTimeSource([&world] { return world.unscaledTime(); });
    std::vector<gs::Module*> started;
    gReady = true;
    for (gs::Module* m : gs::Modules::all()) {
        if (!m->start(config)) {
            gReady = false;
            break;
        }
        started.push_back(m);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    world.reset();
    for (auto it = started.rbegin(); it != started.rend(); ++it) (*it)->stop();
    std::filesystem::remove_all(dir);
    return 0;
}
