// The menu scene, drawn offscreen at 1280 x 720 on the machine's GL: the road from the splash
// scene (configuration server answering) to the menu's first frame, a page switch and a shop
// weapon switch. Each switch must fit one 16 ms frame: "worst_ms" is the slowest frame seen
// and "over_16ms" how many frames missed.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "frontend/MenuHandler.h"
#include "frontend/UpgradeManager.h"
#include "game/state/StaticVariables.h"
#include "platform/core/Log.h"
#include "platform/core/Module.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"
#include "platform/io/Downloads.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Reachability.h"
#include "platform/services/RemoteAddresses.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"
#include "platform/ui/UiSystem.h"
#include "tools/devserver/DevServer.h"

namespace {

bool gReady = false;
std::string gError;

std::filesystem::path scratch() {
    return std::filesystem::temp_directory_path() / ("gs-bench-menu-" + std::to_string(::getpid()));
}

void freshWorld() {
    gs::World::get().reset();
    gs::Log::setEcho(false);
    gs::Paths::setContentDir(GS_CONTENT_DIR);
    std::filesystem::remove_all(scratch());
    std::filesystem::create_directories(scratch());
    gs::Paths::setDataDir(scratch());
    gs::Prefs::open(scratch());
    gs::UiSystem::install();
}

// One frame: the game's step and the drawing, in milliseconds of wall time.
double frame() {
    auto t0 = std::chrono::steady_clock::now();
    gs::Services::pump(1.0 / 60.0);
    gs::World::get().step(1.0 / 60.0);
    gs::RenderSystem::renderFrame(false);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_SplashToMenuFirstFrame(benchmark::State& state) {
    if (!gReady) return state.SkipWithError(gError.c_str());
    gs::DevServer server(std::filesystem::path(GS_CONTENT_DIR) / "remote");
    server.start(0);
    gs::RemoteAddresses::setBase(server.base());
    gs::Reachability::setOverride(true);
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshWorld();
        gs::Prefs::SetString("useragreement", "true");
        gs::Prefs::SetString("welcomeBonus", "true");
        StaticVariables::_iEnablePageID = 100;
        state.ResumeTiming();
        gs::SceneManager::LoadSceneNow("SplashScene");
        long long n = 0;
        bool menu = false;
        for (; n < 3000 && !menu; ++n) {
            menu = gs::SceneManager::activeSceneName() == "Menu";
            frame();
        }
        frames = n;
        state.PauseTiming();
        gs::World::get().reset();
        gs::Downloads::shutdown();
        gs::Downloads::pump();
        state.ResumeTiming();
    }
    state.counters["frames"] = double(frames);
    gs::RemoteAddresses::setBase(std::nullopt);
    gs::Reachability::setOverride(std::nullopt);
    server.stop();
}
BENCHMARK(BM_SplashToMenuFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

struct Worst {
    double worst = 0;
    int over = 0;
    void add(double ms) {
        worst = std::max(worst, ms);
        over += ms > 16.0 ? 1 : 0;
    }
};

bool menuOn(int page) {
    freshWorld();
    StaticVariables::m_iUnlockedLevels(20);
    StaticVariables::_iEnablePageID = page;
    if (!gs::SceneManager::LoadSceneNow("Menu")) return false;
    for (int i = 0; i < 90; ++i) frame(); // entrances over, first-use uploads done
    return true;
}

void BM_PageSwitch(benchmark::State& state) {
    if (!gReady) return state.SkipWithError(gError.c_str());
    if (!menuOn(0)) return state.SkipWithError("Menu did not load");
    const int pages[] = {4, 5, 1, 0};
    // Every page once first: pictures and glyphs reach the GL on their first showing.
    for (int p : pages) {
        MenuHandler::_instance->EnableUIPage(p);
        for (int i = 0; i < 30; ++i) frame();
    }
    Worst w;
    int k = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        MenuHandler::_instance->EnableUIPage(pages[k++ % 4]);
        gs::World::get().step(1.0 / 60.0);
        gs::RenderSystem::renderFrame(false);
        w.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        for (int i = 0; i < 30; ++i) frame(); // the entrance plays out between switches
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = w.worst;
    state.counters["over_16ms"] = w.over;
    gs::World::get().reset();
}
BENCHMARK(BM_PageSwitch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

void BM_ShopWeaponSwitch(benchmark::State& state) {
    if (!gReady) return state.SkipWithError(gError.c_str());
    if (!menuOn(5)) return state.SkipWithError("Menu did not load");
    MenuHandler::_instance->Call_Upgrade(true);
    for (int i = 0; i < 60; ++i) frame();
    // Every weapon once first: its model reaches the GL on its first showing.
    for (int id = 1; id <= 20; ++id) {
        UpgradeManager::_instance->SelectGun(id);
        for (int i = 0; i < 12; ++i) frame();
    }
    Worst w;
    int id = 1;
    for (auto _ : state) {
        id = id % 20 + 1;
        UpgradeManager::_instance->SelectGun(id);
        // The display follows 0.15 s later: every frame until then counts.
        for (int i = 0; i < 12; ++i) w.add(frame());
    }
    state.counters["worst_ms"] = w.worst;
    state.counters["over_16ms"] = w.over;
    gs::World::get().reset();
}
BENCHMARK(BM_ShopWeaponSwitch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    gs::AppConfig c;
    c.offscreen = true;
    c.width = 1280;
    c.height = 720;
    gReady = gs::RenderSystem::createContext(c, &gError);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gs::RenderSystem::destroyContext();
    std::filesystem::remove_all(scratch());
    return 0;
}
