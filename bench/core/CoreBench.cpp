// Frame costs of the object model: Update dispatch, pending delayed calls and routines, and
// building a large scene from its file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"

namespace bench {

class Spinner : public gs::Behaviour {
    GS_COMPONENT(Spinner, gs::Behaviour)
public:
    float angle = 0;
    int calls = 0;
    void Update() override { angle += 1.0f; }
    void Tick() { ++calls; }
    gs::Coroutine Loop() {
        for (;;) co_await gs::WaitForSeconds{1000.0f};
    }
};

} // namespace bench

using bench::Spinner;
GS_REGISTER_COMPONENT_AS(bench::Spinner, Spinner)
void Spinner::Reflect(gs::TypeBuilder<Spinner>& t) {
    t.field("angle", &Spinner::angle).method("Tick", &Spinner::Tick).method("Loop", &Spinner::Loop);
}

namespace {

void makeSpinners(int n) {
    gs::World::get().reset();
    for (int i = 0; i < n; ++i) gs::GameObject::Create("S")->AddComponent<Spinner>();
    gs::World::get().step(1.0 / 60.0); // Awake/Start out of the way
}

// Cost per component of one frame's Update dispatch (and the rest of an otherwise empty frame).
void BM_UpdateDispatch(benchmark::State& state) {
    int n = int(state.range(0));
    makeSpinners(n);
    for (auto _ : state) gs::World::get().step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_component"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    gs::World::get().reset();
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A frame while 10 000 delayed calls and 10 000 routines wait far in the future.
void BM_PendingSchedules(benchmark::State& state) {
    makeSpinners(10000);
    for (gs::Behaviour* b : gs::World::get().behaviours()) {
        auto* s = static_cast<Spinner*>(b);
        s->Invoke("Tick", 1000.0f);
        s->StartCoroutine(s->Loop());
    }
    for (auto _ : state) gs::World::get().step(1.0 / 60.0);
    state.counters["pending_invokes"] = double(gs::World::get().pendingInvokes());
    state.counters["routines"] = double(gs::World::get().runningRoutines());
    gs::World::get().reset();
}
BENCHMARK(BM_PendingSchedules)->Unit(benchmark::kMicrosecond);

// Building a 5 000-object scene (1 000 parents with four children each) from its file.
void BM_LoadScene5000(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "gs-bench-content";
    std::filesystem::create_directories(dir / "scenes");
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < 1000; ++i) {
        nlohmann::json kids = nlohmann::json::array();
        for (int k = 0; k < 4; ++k)
            kids.push_back({{"name", "child"},
                            {"position", {k, 0, 0}},
                            {"components", {{{"type", "Spinner"}, {"fields", {{"angle", k}}}}}}});
        objects.push_back({{"name", "obj" + std::to_string(i)},
                           {"position", {i, 0, 0}},
                           {"rotation", {0, i % 360, 0}},
                           {"components", {{{"type", "Spinner"}}}},
                           {"children", kids}});
    }
    std::ofstream(dir / "scenes" / "Big.json") << nlohmann::json{{"objects", objects}}.dump();
    gs::Paths::setContentDir(dir);
    gs::Log::setEcho(false);
    gs::World::get().reset();
    for (auto _ : state) {
        if (!gs::SceneManager::LoadSceneNow("Big")) state.SkipWithError("load failed");
    }
    state.counters["objects"] = double(gs::World::get().objects().size());
    gs::World::get().reset();
}
BENCHMARK(BM_LoadScene5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
