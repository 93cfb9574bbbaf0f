// Cost of mixing many voices, and of generating every sound of the game.
//
// BM_Voices renders one 1/60 s game frame per iteration through the loopback device at
// 48 kHz, with every voice looping at its own pitch from its own moving 3D position; the
// "core%" counter is the share of one core that real-time playback would take.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Renderer.h"
#include "SoundDescription.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioVoice.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// Two seconds of a buzzing tone at the clips' usual 44.1 kHz, so the mixer has to resample.
std::shared_ptr<gs::AudioClip> testClip() {
    std::vector<std::int16_t> s(88200);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::int16_t(8000 * std::sin(double(i) * 0.031) + 3000 * std::sin(double(i) * 0.173));
    return gs::AudioClip::fromSamples("bench", 44100, 1, std::move(s));
}

void BM_Voices(benchmark::State& state) {
    if (!gs::AudioSystem::open(gs::AudioMode::Loopback, 48000)) {
        state.SkipWithError("no loopback device");
        return;
    }
    gs::AudioListener::setVolume(1.f);
    gs::AudioListener::setPose({0, 1.7f, 0}, {0, 0, 1}, {0, 1, 0});
    auto clip = testClip();
    const int n = int(state.range(0));
    std::vector<std::unique_ptr<gs::AudioVoice>> voices;
    for (int i = 0; i < n; ++i) {
        auto v = std::make_unique<gs::AudioVoice>();
        v->setClip(clip);
        v->setLoop(true);
        v->setPitch(0.8f + 0.5f * float(i) / float(n));
        v->setSpatial(true);
        v->setDistances(1.f, 60.f);
        v->play();
        voices.push_back(std::move(v));
    }
    float t = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        t += kFrame;
        for (int i = 0; i < n; ++i) {
            float a = t * 0.5f + float(i);
            voices[std::size_t(i)]->setPosition({8 * std::cos(a), 0.f, 8 * std::sin(a) + float(i % 5)});
        }
        gs::AudioSystem::update(kFrame);
        benchmark::DoNotOptimize(gs::AudioSystem::lastRendered().data());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    state.counters["core%"] = 100.0 * seconds / (double(state.iterations()) * kFrame);
    voices.clear();
    gs::AudioSystem::close();
}
BENCHMARK(BM_Voices)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

std::vector<std::filesystem::path> descriptions() {
    std::vector<std::filesystem::path> d;
    for (const auto& e : std::filesystem::directory_iterator(GS_SOUND_DESCRIPTIONS))
        if (e.path().extension() == ".txt") d.push_back(e.path());
    return d;
}

// Every sound, one after another on one thread: the generator's total work.
void BM_SoundgenAllOneThread(benchmark::State& state) {
    std::vector<soundgen::SoundDescription> sounds;
    for (const auto& p : descriptions()) {
        std::ifstream in(p, std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        sounds.push_back(soundgen::SoundDescription::parse(text, p.stem().string()));
    }
    for (auto _ : state)
        for (const auto& s : sounds) benchmark::DoNotOptimize(soundgen::render(s).samples.data());
    state.counters["sounds"] = double(sounds.size());
}
BENCHMARK(BM_SoundgenAllOneThread)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The build step as it runs: the soundgen executable writing every WAV file.
void BM_SoundgenBuildStep(benchmark::State& state) {
    auto out = std::filesystem::temp_directory_path() / "gs_bench_sounds";
    std::string cmd =
        std::string("\"") + GS_SOUNDGEN_EXE + "\" --out \"" + out.string() + "\" \"" + GS_SOUND_DESCRIPTIONS + "\" > /dev/null";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("soundgen failed");
    std::filesystem::remove_all(out);
}
BENCHMARK(BM_SoundgenBuildStep)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
