// What the remote documents cost at start-up: reading each of the three once it has arrived,
// and the whole start-up road to the menu's first frame (headless, agreement accepted and
// welcome bonus claimed) with the development server answering and with no server at all.
// The goal: the documents add under 5 ms to start-up.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"
#include "platform/io/Downloads.h"
#include "platform/io/PrivateFiles.h"
#include "platform/services/Reachability.h"
#include "platform/services/RemoteAddresses.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"
#include "remote/ZAROConfigs.h"
#include "remote/ZAROMoreGames.h"
#include "tools/devserver/DevServer.h"

namespace {

// The process id in the name keeps two runs started side by side out of each other's files. The
// path stays the same for the whole process, so every caller here meets in one directory.
std::filesystem::path scratch() {
    return std::filesystem::temp_directory_path() / ("gs-bench-remote-" + std::to_string(::getpid()));
}

// Brings the process back to one known state before a benchmark: an empty world, a quiet log, and
// both the data directory and the preferences in the scratch directory, which is created before
// either is pointed at it.
void freshWorld() {
    gs::World::get().reset();
    gs::Log::setEcho(false);
    gs::Log::clearHistory();
    gs::Paths::setContentDir(GS_CONTENT_DIR);
    std::filesystem::create_directories(scratch());
    gs::Paths::setDataDir(scratch());
    gs::Prefs::open(scratch());
}

// A development document with its pictures on an address nobody serves.
std::string document(const std::string& name) {
    // A file that cannot be opened gives an empty string here, not an error.
    std::ifstream in(std::filesystem::path(GS_CONTENT_DIR) / "remote" / name);
    std::ostringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    // The search starts again from the front after each replacement. It ends because the text put
    // in does not contain the placeholder, whose length is the 10 passed to replace.
    for (std::size_t at = text.find("{{server}}"); at != std::string::npos; at = text.find("{{server}}"))
        text.replace(at, 10, "bench:");
    return text;
}

void BM_ReadSwitches(benchmark::State& state) {
    freshWorld();
    auto* c = gs::GameObject::Create("ZAROConfigs")->AddComponent<ZAROConfigs>();
    c->enabled(false);
    const std::string text = document("config.xml");
    // The text was loaded before the loop, so no file reading is timed. DoNotOptimize keeps the
    // compiler from dropping a call whose result is otherwise unused.
    for (auto _ : state) benchmark::DoNotOptimize(c->ReadSwitches(text));
    gs::World::get().reset();
}
BENCHMARK(BM_ReadSwitches)->Unit(benchmark::kMicrosecond);

void BM_ReadMenuAdDocument(benchmark::State& state) {
    freshWorld();
    auto* c = gs::GameObject::Create("ZAROConfigs")->AddComponent<ZAROConfigs>();
    c->enabled(false);
    const std::string text = document("CommonMenuAdXml/action.xml");
    for (auto _ : state) {
        benchmark::DoNotOptimize(c->ReadMenuAdDocument(text));
        // The clean-up between passes is not timed. Without it the routines of one pass would pile
        // up and weigh on the next.
        state.PauseTiming();
        c->StopAllCoroutines(); // the five picture routines it started
        gs::Downloads::pump();
        state.ResumeTiming();
    }
    gs::World::get().reset();
    gs::Downloads::shutdown();
    gs::Downloads::pump();
}
BENCHMARK(BM_ReadMenuAdDocument)->Unit(benchmark::kMicrosecond);

void BM_ReadCrossPromotion(benchmark::State& state) {
    freshWorld();
    // The timed call takes no text, so the document has to be in the private files before the loop
    // starts.
    gs::PrivateFiles::write("Quorvane.xml", document("config.xml"));
    for (auto _ : state) {
        // Each pass gets a new world and new objects, built while the clock is stopped, so that
        // only the read is timed.
        state.PauseTiming();
        gs::World::get().reset();
        gs::GameObject* root = gs::GameObject::Create("ZAROConfigs");
        auto* mg = root->AddComponent<ZAROMoreGames>();
        mg->enabled(false);
        gs::GameObject* tile = gs::GameObject::Create("NativeAd");
        tile->transform()->SetParent(root->transform());
        mg->nativeAdObj = tile;
        mg->nativeAdPos = gs::GameObject::Create("NativeAdPos");
        state.ResumeTiming();
        mg->GetMoreGamesDataFromXML();
    }
    gs::World::get().reset();
    gs::Downloads::shutdown();
    gs::Downloads::pump();
}
BENCHMARK(BM_ReadCrossPromotion)->Unit(benchmark::kMicrosecond);

// Splash, start-up scene, menu: 1/60 s frames until the menu has drawn its first frame.
void BM_StartupToMenu(benchmark::State& state) {
    const bool serverAnswers = state.range(0) == 1;
    gs::DevServer server(std::filesystem::path(GS_CONTENT_DIR) / "remote");
    if (serverAnswers) server.start(0);
    // The base is asked for only once the server has started. The other case points at a loopback
    // port where no server is expected.
    gs::RemoteAddresses::setBase(serverAnswers ? server.base() : std::string("http://127.0.0.1:1"));
    gs::Reachability::setOverride(true);
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshWorld();
        // These must follow freshWorld(), which opens the preferences they are written to.
        gs::Prefs::SetString("useragreement", "true");
        gs::Prefs::SetString("welcomeBonus", "true");
        // Removing the saved document keeps a pass from starting with the copy an earlier one
        // left.
        std::filesystem::remove(scratch() / "Quorvane.xml");
        state.ResumeTiming();
        gs::SceneManager::LoadSceneNow("SplashScene");
        long long n = 0;
        bool menu = false;
        for (; n < 2000; ++n) {
            gs::Services::pump(1.0 / 60.0);
            gs::World::get().step(1.0 / 60.0);
            // The flag is tested before it is set, so the menu gets one full frame after its scene
            // becomes active. If that happens at n = 9, the frame with n = 10 still runs and 10 is
            // kept. A menu that never comes ends the loop at 2000.
            if (menu) break;
            menu = gs::SceneManager::activeSceneName() == "Menu";
        }
        frames = n;
        state.PauseTiming();
        gs::World::get().reset();
        gs::Downloads::shutdown();
        gs::Downloads::pump();
        state.ResumeTiming();
    }
    state.counters["frames"] = double(frames);
    // Both overrides were set through static calls and outlive this function, so they are cleared
    // for whatever runs next.
    gs::RemoteAddresses::setBase(std::nullopt);
    gs::Reachability::setOverride(std::nullopt);
    server.stop();
}
BENCHMARK(BM_StartupToMenu)->Arg(1)->Arg(0)->ArgName("server")->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
