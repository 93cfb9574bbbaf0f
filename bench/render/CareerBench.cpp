// Frame cost of Career level 1 as the player first sees it (the level loaded, the weapon out,
// the HUD up with its real art), drawn offscreen at 1280 x 720 on the machine's GL (llvmpipe
// here), against two plain renderers drawing the same frame, interleaved frame by frame so that
// all see the same load:
//   - the reference (Reference.h): the same meshes, textures and 2D quads with one texture read
//     and linear fog per pixel and light per vertex, with (ref_pre) and without (ref) a depth
//     pre-pass. x_ref_best is the faster one's time over ours: at least 1.2 meets the goal.
//   - the floor (Floor.h): the same draw and triangle counts with no texture at all (x_floor).
// Also what a phone's budget is judged by: fragments shaded per frame and per pixel (overdraw),
// vertices and draw calls; the process's peak memory against the goal of 140 MiB, and what the
// renderer holds on the GPU.
//
//   bench_career --benchmark_counters_tabular=true   (prepass:1 forces our depth pre-pass on,
//                                                     scale:50 the cameras at half size)
//   LP_NUM_THREADS=0 bench_career ...   llvmpipe in one thread: the x_*_cpu ratios then hold under load

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "Floor.h"
#include "Reference.h"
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

constexpr double kGoalMB = 140.0; // MiB, as getrusage counts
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
    benchref::Reference ref;
    ref.listen();
    for (int i = 0; i < 120; ++i) gs::World::get().step(1.0 / 60.0); // the weapon comes out
    gs::RenderSystem::renderFrame(false);
    glFinish();
    const gs::RenderStats stats = gs::RenderSystem::stats();
    if (!ref.capture(w, h, gs::RenderQuality::current().renderScale)) {
        state.SkipWithError("the reference did not build");
        return;
    }
    const benchref::FrameCounts ours = benchref::countFrame([] {
        gs::RenderSystem::renderFrame(false);
        glFinish();
    });
    const benchref::FrameCounts refCounts = benchref::countFrame([&ref] {
        ref.draw(false);
        glFinish();
    });
    benchfloor::Floor floor;
    if (!floor.build(stats.drawCalls, stats.triangles, w, h)) {
        state.SkipWithError("the floor scene did not build");
        return;
    }
    floor.draw();
    ref.draw(true);
    glFinish();
    using Clock = std::chrono::steady_clock;
    double oursS = 0, floorS = 0, refS = 0, refPreS = 0;
    double oursCpu = 0, floorCpu = 0, refCpu = 0, refPreCpu = 0;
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
        ref.drawTimed(false, refS, refCpu);
        ref.drawTimed(true, refPreS, refPreCpu);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["fps"] = n / oursS;
    state.counters["ref_ms"] = 1000.0 * refS / n;
    state.counters["ref_pre_ms"] = 1000.0 * refPreS / n;
    state.counters["x_ref"] = refS / oursS;
    state.counters["x_ref_pre"] = refPreS / oursS;
    state.counters["x_ref_best"] = std::min(refS, refPreS) / oursS;           // at least 1.2 meets the goal
    state.counters["x_ref_best_cpu"] = std::min(refCpu, refPreCpu) / oursCpu; // the same in CPU time
    state.counters["x_floor"] = floorS / oursS;
    state.counters["x_floor_cpu"] = floorCpu / oursCpu;
    state.counters["draw_calls"] = stats.drawCalls + stats.prepassDrawCalls;
    state.counters["ref_draws"] = ref.draws();
    state.counters["triangles"] = stats.triangles;
    state.counters["fog_hidden"] = stats.fogHidden; // in view but wholly in the fog: not drawn
    state.counters["quads_2d"] = ref.quads2d();
    if (ours.valid) {
        // On paper for a phone: fragments x the shader's cycles over the GPU's fill rate.
        // llvmpipe counts a fragment for every pixel a triangle covers, before its depth test
        // (what a GPU without hidden-surface removal rasterises); passed_k those that survive
        // it (what one with early depth rejection shades).
        state.counters["fragments_k"] = double(ours.fragments) / 1000.0;
        state.counters["overdraw"] = double(ours.fragments) / double(w * h);
        state.counters["passed_k"] = double(ours.passed) / 1000.0;
        state.counters["passed_per_px"] = double(ours.passed) / double(w * h);
        state.counters["vertices_k"] = double(ours.vertexShaded) / 1000.0;
        state.counters["ref_fragments_k"] = double(refCounts.fragments) / 1000.0;
    }
    state.counters["peak_MiB"] = peakMB();
    state.counters["x_goal_140MiB"] = peakMB() / kGoalMB; // at most 1 meets the goal
    const gs::GpuBytes gpu = gs::GpuMemory::current();
    state.counters["gpu_tex_MB"] = double(gpu.textures) / (1024.0 * 1024.0);
    state.counters["gpu_buf_MB"] = double(gpu.buffers) / (1024.0 * 1024.0);
    state.counters["gpu_MB"] = double(gpu.total()) / (1024.0 * 1024.0);
    floor.destroy();
    ref.destroy();
    gs::World::get().reset();
    gs::Prefs::close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Career1)
    ->ArgNames({"prepass", "scale"})
    ->Args({0, 100})
    ->Args({1, 100})
    ->Args({0, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(4.0);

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
        // The art module answers the HUD's pictures and the weapons' clips, as in the game.
        for (gs::Module* m : gs::Modules::all())
            if (std::string_view(m->name()) == "art") m->start(c);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gs::RenderSystem::destroyContext();
    return 0;
}
