// Cost of the tween phase: a busy screen has a few dozen tweens, a result screen counting up
// coins a few more; these runs go well past that.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

namespace {

std::vector<gs::GameObject*> makeObjects(int n) {
    std::vector<gs::GameObject*> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) out.push_back(gs::GameObject::Create("W"));
    return out;
}

// One frame's update with N looping move tweens running.
void BM_UpdateRunningTweens(benchmark::State& state) {
    gs::World::get().reset();
    gs::Tween::StopAll();
    auto objs = makeObjects(int(state.range(0)));
    for (auto* g : objs) gs::Tween::MoveTo(g, glm::vec3(10, 0, 0), {.time = 1.0f, .looptype = gs::LoopType::pingPong});
    for (auto _ : state) gs::World::get().step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    gs::Tween::StopAll();
    gs::World::get().reset();
}
BENCHMARK(BM_UpdateRunningTweens)->Arg(50)->Arg(500)->Arg(5000);

// Issuing one tween while N others run: the replacement rule looks at the running ones.
void BM_IssueAmongRunning(benchmark::State& state) {
    gs::World::get().reset();
    gs::Tween::StopAll();
    auto objs = makeObjects(int(state.range(0)));
    for (auto* g : objs) gs::Tween::ScaleTo(g, glm::vec3(2), {.time = 100.0f});
    gs::GameObject* target = gs::GameObject::Create("Target");
    float x = 0;
    for (auto _ : state) {
        x += 1.0f;
        benchmark::DoNotOptimize(gs::Tween::MoveTo(target, glm::vec3(x, 0, 0), {.time = 1.0f}));
    }
    gs::Tween::StopAll();
    gs::World::get().reset();
}
BENCHMARK(BM_IssueAmongRunning)->Arg(50)->Arg(500)->Arg(5000);

} // namespace

BENCHMARK_MAIN();
