// Main-thread costs of the outside world: handing finished downloads over between frames, and
// the work a routine does with a downloaded document or picture.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "platform/core/Log.h"
#include "platform/io/Decimal.h"
#include "platform/io/Downloads.h"
#include "platform/io/PictureDecoder.h"
#include "platform/io/XmlDocument.h"

namespace {

std::string readContent(const char* relative) {
    std::ifstream in(std::string(GS_CONTENT_DIR) + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// pump() with N finished requests waiting (refused addresses finish without the network).
void BM_PumpFinishedRequests(benchmark::State& state) {
    gs::Log::setEcho(false);
    const int n = int(state.range(0));
    std::vector<std::shared_ptr<gs::WebRequest>> requests;
    for (auto _ : state) {
        state.PauseTiming();
        requests.clear();
        gs::Log::clearHistory();
        for (int i = 0; i < n; ++i) requests.push_back(gs::Downloads::text("ftp://refused/" + std::to_string(i)));
        state.ResumeTiming();
        gs::Downloads::pump();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PumpFinishedRequests)->Arg(1)->Arg(16)->Arg(128);

// pump() with nothing finished: the cost every frame pays.
void BM_PumpIdle(benchmark::State& state) {
    for (auto _ : state) gs::Downloads::pump();
}
BENCHMARK(BM_PumpIdle);

void BM_ConfigurationRead(benchmark::State& state) {
    const std::string text = readContent("remote/config.xml");
    for (auto _ : state) {
        gs::XmlDocument doc = gs::XmlDocument::parse(text);
        auto pages =
            gs::Decimal::parseFloatList(doc.selectSingleNode("ZarVix/AdsInPages").attribute("pagetype").value_or(""), '_');
        auto rate =
            gs::Decimal::parseFloatList(doc.selectSingleNode("ZarVix/RateUs").attribute("RateLevelNum").value_or(""), ' ');
        auto ads = gs::Decimal::parseInt(doc.selectSingleNode("ZarVix/ShowAds").attribute("AdsActive").value_or(""));
        benchmark::DoNotOptimize(pages);
        benchmark::DoNotOptimize(rate);
        benchmark::DoNotOptimize(ads);
    }
}
BENCHMARK(BM_ConfigurationRead);

// Runs on a download worker, not the main thread; measured to size the picture limits.
void BM_DecodeMenuAdPicture(benchmark::State& state) {
    const std::string png = readContent("remote/images/menuad.png");
    for (auto _ : state) benchmark::DoNotOptimize(gs::PictureDecoder::decode(png, "menuad.png"));
    state.SetBytesProcessed(state.iterations() * std::int64_t(png.size()));
}
BENCHMARK(BM_DecodeMenuAdPicture);

} // namespace

BENCHMARK_MAIN();
