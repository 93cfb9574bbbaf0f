// Generation time of the art: one zombie look, each level kit, the UI pictures and all content
// from cold (every description built, as a first scene load would).
#include <benchmark/benchmark.h>

#include "platform/art/ArtLibrary.h"
#include "platform/art/UiArt.h"
#include "platform/render/Texture2D.h"

using namespace gs::art;

// Clearing inside the timed loop makes each iteration build the model anew instead of finding the
// previous one kept; the clearing itself is timed too.
static void BM_BuildModel(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        ArtLibrary::clear();
        benchmark::DoNotOptimize(ArtLibrary::model(name));
    }
}
// The second argument just labels the case, reported as BM_BuildModel/Zombie; the string after it
// is the name passed to the library.
BENCHMARK_CAPTURE(BM_BuildModel, Zombie, "Zombie_6")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildModel, Brute, "Brute")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildModel, Weapon, "Weapon_Minigun")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildModel, CityStreet, "Kit_CityStreet")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildModel, IndustrialYard, "Kit_IndustrialYard")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildModel, Outskirts, "Kit_Outskirts")->Unit(benchmark::kMillisecond);

// Paints every UI picture once per iteration. paint() takes the name without its first three
// characters, and substr throws on a name shorter than that.
static void BM_UiPictures(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& n : UiArt::spriteNames()) benchmark::DoNotOptimize(UiArt::paint(n.substr(3)));
}
BENCHMARK(BM_UiPictures)->Unit(benchmark::kMillisecond);

static void BM_AllContent(benchmark::State& state) {
    for (auto _ : state) {
        // Needed before each pass, or the second and third would not start cold.
        ArtLibrary::clear();
        for (const std::string& n : ArtLibrary::names()) benchmark::DoNotOptimize(ArtLibrary::model(n));
        for (const std::string& n : UiArt::spriteNames()) benchmark::DoNotOptimize(UiArt::paint(n.substr(3)));
    }
}
// Fixed at three passes, whatever time they take.
BENCHMARK(BM_AllContent)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
