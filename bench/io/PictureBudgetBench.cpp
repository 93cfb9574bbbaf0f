// What a remote document of 30 pictures costs in memory: 16 tiles shown at 256 x 256 and 14
// pictures shown full screen (1280 x 720), each served by a loopback server, downloaded by the
// four workers, decoded, made into sprites and kept, as the menu keeps them. Half of each kind
// are 1024 x 1024 files, half 4096 x 4096 ones (the largest the decoder takes, each alone past
// the whole budget). Reports the peak resident size of the process while the document loads
// (peak_rss_mb; goal: under 200), the most PictureBudget ever held (budget_peak_mb; never over
// its 48), and how many pictures were kept and refused.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/io/Downloads.h"
#include "platform/io/PictureBudget.h"
#include "platform/io/WebRequest.h"
#include "platform/render/Sprite.h"
#include "platform/services/DownloadedSprite.h"
#include "tools/devserver/DevServer.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;

void append(void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); }

// A picture of soft bands: a few tens of kilobytes as a PNG, side * side * 4 bytes decoded.
std::string bandsPng(int side) {
    std::vector<unsigned char> p(std::size_t(side) * std::size_t(side) * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            unsigned char* px = &p[(std::size_t(y) * std::size_t(side) + std::size_t(x)) * 4];
            px[0] = static_cast<unsigned char>(y / 64 * 16);
            px[1] = 90;
            px[2] = static_cast<unsigned char>(x / 64 * 16);
            px[3] = 255;
        }
    std::string out;
    stbi_write_png_compression_level = 9;
    stbi_write_png_to_func(append, &out, side, side, 4, p.data(), side * 4);
    return out;
}

long peakRssKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

void resetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_ThirtyPictureDocument(benchmark::State& state) {
    gs::Log::setEcho(false);
    const fs::path root = fs::temp_directory_path() / ("gs-bench-pictures-" + std::to_string(::getpid()));
    fs::create_directories(root);
    const std::string small = bandsPng(1024), large = bandsPng(4096);
    for (int i = 0; i < 30; ++i)
        std::ofstream(root / ("p" + std::to_string(i) + ".png"), std::ios::binary) << (i % 2 ? large : small);
    gs::DevServer server(root);
    server.start(0);

    double peakMb = 0, budgetMb = 0, kept = 0, refused = 0;
    for (auto _ : state) {
        resetPeakRss();
        gs::PictureBudget::resetPeak();
        std::vector<std::shared_ptr<gs::WebRequest>> requests;
        for (int i = 0; i < 30; ++i) {
            const bool tile = i < 16;
            requests.push_back(
                gs::Downloads::picture(server.base() + "/p" + std::to_string(i) + ".png", tile ? 256 : 1280, tile ? 256 : 720));
        }
        std::vector<std::shared_ptr<gs::Sprite>> sprites;
        int done = 0;
        while (done < 30) {
            gs::Downloads::pump();
            done = 0;
            for (auto& r : requests) {
                if (!r->isDone()) continue;
                ++done;
                if (auto sprite = gs::DownloadedSprite::make(*r)) sprites.push_back(sprite);
            }
            usleep(1000);
        }
        peakMb = double(peakRssKb()) / 1024.0;
        budgetMb = double(gs::PictureBudget::peak()) / double(1 << 20);
        kept = double(sprites.size());
        refused = 30 - kept;
    }
    state.counters["peak_rss_mb"] = peakMb;
    state.counters["budget_peak_mb"] = budgetMb;
    state.counters["kept"] = kept;
    state.counters["refused"] = refused;
    gs::Downloads::shutdown();
    gs::Downloads::pump();
    server.stop();
    fs::remove_all(root);
}
BENCHMARK(BM_ThirtyPictureDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
