// Frame cost of the play scene with many alerted zombies chasing the player (headless: no
// drawing), and the memory the scene takes. Zombies start 30 to 45 m away so that none reaches
// the player within the measured frames.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "game/play/GameManager.h"
#include "game/state/StaticVariables.h"
#include "game/zombies/ZombieBehavior.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"
#include "platform/data/Templates.h"
#include "platform/store/Prefs.h"

namespace {

long peakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void BM_SurvivalAlertedZombies(benchmark::State& state) {
    const int n = int(state.range(0));
    gs::World::get().reset();
    gs::Log::setEcho(false);
    gs::Paths::setContentDir(GS_CONTENT_DIR);
    auto dir = std::filesystem::temp_directory_path() / ("gs-bench-play-" + std::to_string(::getpid()));
    gs::Prefs::open(dir);
    gs::Random::InitState(5);
    StaticVariables::m_GameMode = StaticVariables::e_GameMode::Survival;
    if (!gs::SceneManager::LoadSceneNow("Theme_1")) {
        state.SkipWithError("Theme_1 did not load");
        return;
    }
    for (int i = 0; i < 10; ++i) gs::World::get().step(1.0 / 60.0);
    GameManager* gm = GameManager::_instance.get();
    glm::vec3 centre = gm && gm->mg_PlayerIns ? gm->mg_PlayerIns->transform()->position() : glm::vec3(0.0f);
    for (int i = 0; i < n; ++i) {
        float angle = gs::Random::Range(-70.0f, 70.0f) * gs::Mathf::Deg2Rad;
        float dist = gs::Random::Range(30.0f, 45.0f);
        glm::vec3 p = centre + glm::vec3(std::sin(angle) * dist, 0.0f, std::cos(angle) * dist);
        std::string name = "Zombie_" + std::to_string(1 + i % 11);
        gs::GameObject* z = gs::Templates::Instantiate(name, p, gs::Quaternion::Euler(0, 180, 0));
        if (z) {
            if (auto* zb = z->GetComponent<ZombieBehavior>()) zb->mb_RespondinStart = true;
        }
    }
    for (int i = 0; i < 5; ++i) gs::World::get().step(1.0 / 60.0);
    for (gs::GameObject* g : gs::World::get().objects())
        if (auto* zb = g->GetComponent<ZombieBehavior>()) zb->SetAlert();
    for (auto _ : state) gs::World::get().step(1.0 / 60.0);
    state.counters["zombies"] = double(n);
    state.counters["peak_MB"] = double(peakKilobytes()) / 1024.0;
    gs::World::get().reset();
    gs::Prefs::close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SurvivalAlertedZombies)->Arg(50)->Arg(200)->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
