// Cost of the settings store: durable writes (each one committed and synced before it returns)
// and reads. The store lives in a fresh folder under GS_BENCH_DIR, or the system temp folder, so
// set GS_BENCH_DIR to measure the disk the game will really use.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace fs = std::filesystem;

namespace {

class StoreFolder {
public:
    StoreFolder() {
        const char* base = std::getenv("GS_BENCH_DIR");
        dir_ =
            fs::path(base && *base ? base : fs::temp_directory_path().string()) / ("gs-bench-store-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        gs::Log::setEcho(false);
        gs::Prefs::open(dir_);
    }
    ~StoreFolder() {
        gs::Prefs::close();
        fs::remove_all(dir_);
    }

private:
    fs::path dir_;
};

constexpr int kWritesPerBatch = 1000;

void BM_DurableSetInt1000(benchmark::State& state) {
    StoreFolder folder;
    int v = 0;
    for (auto _ : state)
        for (int i = 0; i < kWritesPerBatch; ++i) gs::Prefs::SetInt("TotalCoinsA", ++v);
    state.counters["per_write"] = benchmark::Counter(double(state.iterations()) * kWritesPerBatch,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DurableSetInt1000)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
    StoreFolder folder;
    for (int i = 0; i < 20; ++i) gs::Prefs::SetInt("key" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(gs::Prefs::GetInt("key7"));
}
BENCHMARK(BM_GetInt);

void BM_GetIntAbsent(benchmark::State& state) {
    StoreFolder folder;
    for (auto _ : state) benchmark::DoNotOptimize(gs::Prefs::GetInt("missing", 3));
}
BENCHMARK(BM_GetIntAbsent);

} // namespace

BENCHMARK_MAIN();
