// Cost of laying out a HUD-sized paragraph: with the glyphs already in the atlas (a label
// whose text changes every frame), with an empty atlas (first show: every glyph rasterised),
// and the CPU picture of it that tools and screenshots use.

#include <benchmark/benchmark.h>

#include "platform/text/FontLibrary.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextBitmap.h"
#include "platform/text/TextShaper.h"

namespace {

using namespace gs;

// The language tag does double duty: hudStyle hands it to the layout, and labelScript prints it
// beside the result.
struct Paragraph {
    const char* language;
    const char* text;
};

// Benchmarks pick an entry by index through their argument, so a fourth paragraph is measured only
// once the ranges at the end of the file are widened too.
const Paragraph kParagraphs[] = {
    {"en", "Wave 7 is coming! Zombies killed: <color=#ffcc00>142</color>, headshots: 38. Reach the "
           "extraction point before the timer runs out to collect your reward of 1200 gold."},
    {"ar",
     "\u0627\u0644\u0645\u0648\u062C\u0629 7 \u0642\u0627\u062F\u0645\u0629! \u0627\u0644\u0632\u0648\u0645\u0628\u064A "
     "\u0627\u0644\u0645\u0642\u062A\u0648\u0644\u0629: <color=#ffcc00>142</color>\u060C \u0637\u0644\u0642\u0627\u062A "
     "\u0627\u0644\u0631\u0623\u0633: 38. \u0627\u0644\u0648\u0635\u0648\u0644 \u0625\u0644\u0649 \u0646\u0642\u0637\u0629 "
     "\u0627\u0644\u0625\u062E\u0644\u0627\u0621 \u0642\u0628\u0644 \u0627\u0646\u062A\u0647\u0627\u0621 "
     "\u0627\u0644\u0648\u0642\u062A \u0644\u062A\u062D\u0635\u0644 \u0639\u0644\u0649 \u0645\u0643\u0627\u0641\u0623\u0629 "
     "1200 \u0630\u0647\u0628 (75%)."},
    {"zh-Hans", "\u7B2C7\u6CE2\u5373\u5C06\u5230\u6765\uFF01\u51FB\u6740\u50F5\u5C38\uFF1A<color=#ffcc00>142</color>\uFF0C"
                "\u7206\u5934\uFF1A38\u3002\u5728\u8BA1\u65F6\u7ED3\u675F\u524D\u5230\u8FBE\u64A4\u79BB\u70B9\uFF0C"
                "\u9886\u53D6\u4F60\u76841200\u91D1\u5E01\u5956\u52B1\u3002\u5C0F\u5FC3\u80CC\u540E\u7684\u654C\u4EBA\uFF0C"
                "\u5F39\u836F\u4E0D\u591A\u4E86\u3002"},
};

// All three benchmarks take their style from here, so for one paragraph their times differ by the
// work done and not by font size or box.
TextStyle hudStyle(int which) {
    TextStyle style;
    style.fontSize = 24;
    style.boxWidth = 600;
    style.boxHeight = 200;
    style.hAlign = TextHAlign::Center;
    style.vAlign = TextVAlign::Middle;
    style.language = kParagraphs[which].language;
    return style;
}

void labelScript(benchmark::State& state) { state.SetLabel(kParagraphs[state.range(0)].language); }

// Glyphs already in the atlas.
void BM_LayoutWarm(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    // The shaper is built on the library and the atlas, so it is declared after them and destroyed
    // before them.
    FontLibrary fonts;
    GlyphAtlas atlas;
    TextShaper shaper(fonts, atlas);
    const TextStyle style = hudStyle(which);
    // This untimed layout fills the atlas; without it the first timed pass would also pay for
    // rasterising.
    shaper.layout(kParagraphs[which].text, style);
    for (auto _ : state) benchmark::DoNotOptimize(shaper.layout(kParagraphs[which].text, style));
    labelScript(state);
}

// Empty atlas every time: shaping plus FreeType rasterising every glyph into a new page.
void BM_LayoutColdAtlas(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    FontLibrary fonts;
    const TextStyle style = hudStyle(which);
    {
        // The warm-up atlas dies with this block while the font library lives on, so the timed
        // passes keep the opened faces but none of these glyphs.
        GlyphAtlas warmup;
        TextShaper(fonts, warmup).layout(kParagraphs[which].text, style); // opens the faces
    }
    for (auto _ : state) {
        // Building and destroying the atlas and the shaper happens inside the timed loop, so their
        // cost is part of the result.
        GlyphAtlas atlas(512, 512);
        TextShaper shaper(fonts, atlas);
        benchmark::DoNotOptimize(shaper.layout(kParagraphs[which].text, style));
    }
    labelScript(state);
}

void BM_RenderToBitmap(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    FontLibrary fonts;
    GlyphAtlas atlas;
    TextShaper shaper(fonts, atlas);
    // Laid out once outside the loop, so only the drawing is timed. The atlas has to stay alive
    // because the drawing takes it along with the layout.
    const TextLayout layout = shaper.layout(kParagraphs[which].text, hudStyle(which));
    for (auto _ : state) benchmark::DoNotOptimize(renderToBitmap(layout, atlas));
    labelScript(state);
}

// DenseRange includes both ends: 0, 1 and 2 run en, ar and zh-Hans.
BENCHMARK(BM_LayoutWarm)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutColdAtlas)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderToBitmap)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace
