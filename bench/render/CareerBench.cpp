// Frame cost of Career level 1 as the player first sees it (the level loaded, the weapon out,
// the HUD up), drawn offscreen at 1280 x 720 on the machine's GL (llvmpipe here), against the
// floor of the same draws and triangles (Floor.h), the two interleaved frame by frame so that
// both see the same load. Also the process's peak memory against the goal of 180 MB, and what
// the renderer holds on the GPU (textures, mesh buffers, the frame's targets).
//
//   bench_career --benchmark_counters_tabular=true   (prepass:0 without the depth pre-pass,
//                                                     scale:50 the cameras at half size)
//   LP_NUM_THREADS=0 bench_career ...   llvmpipe in one thread: x_floor_cpu then holds under load

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "Floor.h"
#include <ctime>
#include "game/state/StaticVariables.h"
#include "platform/core/Log.h"
#include "platform/core/Module.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"
#include "platform/render/GpuMemory.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/store/Prefs.h"
#include "platform/ui/UiSystem.h"

namespace {

using benchfloor::cpuSeconds;

constexpr double kGoalMB = 180.0;
bool gReady = false;
std::string gError;

double peakMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void BM_Career1(benchmark::State& state) {
    if (!gReady) {
        state.SkipWithError(("no GL context: " + gError).c_str());
        return;
    }
    const int w = 1280, h = 720;
    gs::RenderQuality::current().depthPrepass = state.range(0) != 0;
    gs::Screen::setSize(w, h);
    gs::World::get().reset();
    gs::Log::setEcho(false);
    if (!std::getenv("GRAVESHIFT_CONTENT")) gs::Paths::setContentDir(GS_CONTENT_DIR); // or an A/B copy
    auto dir = std::filesystem::temp_directory_path() / ("gs-bench-career-" + std::to_string(::getpid()));
    gs::Prefs::open(dir);
    gs::Random::InitState(1);
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Career;
    StaticVariables::_iCurrentLevel(1);
    if (!gs::SceneManager::LoadSceneNow("Theme_1")) {
        state.SkipWithError("Theme_1 did not load");
        return;
    }
    // After the load: a loaded scene applies the player's quality setting, render scale included.
    gs::RenderQuality::current().renderScale = float(state.range(1)) / 100.0f;
    for (int i = 0; i < 120; ++i) gs::World::get().step(1.0 / 60.0); // the weapon comes out
    gs::RenderSystem::renderFrame(false);
    glFinish();
    const gs::RenderStats stats = gs::RenderSystem::stats();
    benchfloor::Floor floor;
    if (!floor.build(stats.drawCalls, stats.triangles, w, h)) {
        state.SkipWithError("the floor scene did not build");
        return;
    }
    floor.draw();
    glFinish();
    using Clock = std::chrono::steady_clock;
    double oursS = 0, floorS = 0, oursCpu = 0, floorCpu = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        double c0 = cpuSeconds();
        gs::RenderSystem::renderFrame(false);
        glFinish();
        auto t1 = Clock::now();
        oursCpu += cpuSeconds() - c0;
        oursS += std::chrono::duration<double>(t1 - t0).count();
        state.PauseTiming();
        floor.drawTimed(floorS, floorCpu);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["fps"] = n / oursS;
    state.counters["floor_fps"] = n / floorS;
    state.counters["x_floor"] = floorS / oursS; // at least 0.9 meets the goal
    state.counters["x_floor_cpu"] = floorCpu / oursCpu; // the same in CPU time
    state.counters["draw_calls"] = stats.drawCalls + stats.prepassDrawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["peak_MB"] = peakMB();
    state.counters["x_goal_180MB"] = peakMB() / kGoalMB; // at most 1 meets the goal
    const gs::GpuBytes gpu = gs::GpuMemory::current();
    state.counters["gpu_tex_MB"] = double(gpu.textures) / (1024.0 * 1024.0);
    state.counters["gpu_buf_MB"] = double(gpu.buffers) / (1024.0 * 1024.0);
    state.counters["gpu_MB"] = double(gpu.total()) / (1024.0 * 1024.0);
    floor.destroy();
    gs::World::get().reset();
    gs::Prefs::close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Career1)->ArgNames({"prepass", "scale"})->Args({1, 100})->Args({0, 100})->Args({1, 50})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    gs::AppConfig c;
    c.offscreen = true;
    c.width = 1280;
    c.height = 720;
    gReady = gs::RenderSystem::createContext(c, &gError);
    if (gReady) {
        gs::UiSystem::install();
        gs::RenderSystem::install();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gs::RenderSystem::destroyContext();
    return 0;
}
