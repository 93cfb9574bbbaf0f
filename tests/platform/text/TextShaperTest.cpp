/*
 * Lays out text in many scripts with the game's own fonts and checks the resulting quads, lines
 * and pixels. A shared fixture owns the fonts, the atlas and the shaper; a test passes text and a
 * style through it and then inspects geometry, chosen faces and source byte offsets. Expected
 * sizes are mostly measured with the shaper itself and not written as pixel numbers, so the checks
 * do not depend on exact font metrics. Tests about missing fonts or repeatability build their own
 * library, atlas and shaper beside the fixture's.
 */
#include "platform/text/TextShaper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextBitmap.h"

namespace gs {
namespace {

// The shaper is initialised from the fonts and the atlas, so those two members must stay declared
// before it. The framework makes a new fixture for each test, so no glyphs carry over from one to
// the next.
class TextShaperTest : public ::testing::Test {
protected:
    TextLayout lay(std::string_view text, TextStyle style = {}) { return shaper.layout(text, style); }

    static TextStyle sized(int px) {
        TextStyle s;
        s.fontSize = px;
        return s;
    }

    // Works on a copy and gives left-to-right screen order, which for right-to-left text is the
    // reverse of reading order. The stable sort keeps quads with the same left edge in their given
    // order.
    static std::vector<TextQuad> byX(std::vector<TextQuad> quads) {
        std::stable_sort(quads.begin(), quads.end(), [](const TextQuad& a, const TextQuad& b) { return a.x0 < b.x0; });
        return quads;
    }

    // Finds the first quad that came from the given byte of the source text. The reference points
    // into the layout, which must outlive it. When nothing matches, the failure is recorded and a
    // blank quad returned, so the calling test goes on with its other checks.
    static const TextQuad& quadAt(const TextLayout& l, std::size_t byte) {
        for (const TextQuad& q : l.quads)
            if (q.cluster == byte) return q;
        ADD_FAILURE() << "no glyph for byte " << byte;
        static TextQuad none;
        return none;
    }

    FontLibrary fonts;
    GlyphAtlas atlas;
    TextShaper shaper{fonts, atlas};
};

TEST_F(TextShaperTest, ArabicLettersJoinAndReadRightToLeft) {
    // One letter four times: initial, medial, medial, final forms.
    const TextLayout word = lay("\u0628\u0628\u0628\u0628");
    ASSERT_EQ(word.quads.size(), 4u);
    ASSERT_EQ(word.lines.size(), 1u);
    EXPECT_TRUE(word.lines[0].rightToLeft);
    const auto visual = byX(word.quads);
    std::vector<std::uint32_t> clusters;
    for (const auto& q : visual) {
        clusters.push_back(q.cluster);
        EXPECT_EQ(q.face, FontId::Arabic);
    }
    // Each letter takes two bytes, so the four start at 0, 2, 4 and 6. The last one read stands
    // leftmost.
    EXPECT_EQ(clusters, (std::vector<std::uint32_t>{6, 4, 2, 0}));
    const std::uint32_t isolated = lay("\u0628").quads.at(0).glyph;
    // The leftmost quad is the last letter of the word and so has the final form; the rightmost
    // one has the initial form.
    const std::uint32_t final = visual[0].glyph, medial = visual[1].glyph, initial = visual[3].glyph;
    EXPECT_EQ(visual[2].glyph, medial);
    EXPECT_NE(initial, medial);
    EXPECT_NE(medial, final);
    EXPECT_NE(final, isolated);
    EXPECT_NE(initial, isolated);

    // Lam followed by alef becomes one ligature.
    const TextLayout salam = lay("\u0633\u0644\u0627\u0645");
    // Four letters go in, so fewer than four quads show that two of them were merged.
    EXPECT_LT(salam.quads.size(), 4u);
}

TEST_F(TextShaperTest, NumbersWithPercentFollowTheSurroundingDirection) {
    struct Case {
        const char* text;
        bool percentLeftOfDigits;
    };
    for (const Case& c : {Case{"\u062A\u0645 \u0627\u0644\u062A\u062D\u0645\u064A\u0644 75%", true}, Case{"Loaded 75%", false}}) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        const TextLayout l = lay(text);
        // Searching for bytes is enough here: an ASCII character never occurs inside a multi-byte
        // UTF-8 sequence.
        const TextQuad& seven = quadAt(l, text.find('7'));
        const TextQuad& five = quadAt(l, text.find('5'));
        const TextQuad& percent = quadAt(l, text.find('%'));
        EXPECT_LT(seven.x0, five.x0) << "digits read left to right in every language";
        // Tested together with the next line, so the sign has to be wholly on one side of the
        // number: left of the 7 in the Arabic sentence, right of the 5 in the English one.
        EXPECT_EQ(percent.x1 <= seven.x0, c.percentLeftOfDigits);
        EXPECT_EQ(percent.x0 >= five.x1, !c.percentLeftOfDigits);
        EXPECT_EQ(percent.face, FontId::Latin) << "the Arabic face has no percent sign";
    }
}

TEST_F(TextShaperTest, ThaiMarksStackOverTheirBase) {
    // THO THAHAN + SARA II + MAI EK: one grapheme, the tone mark above the vowel above the base.
    const TextLayout l = lay("\u0E17\u0E35\u0E48", sized(40));
    ASSERT_EQ(l.quads.size(), 3u);
    const TextQuad &base = l.quads[0], &vowel = l.quads[1], &tone = l.quads[2];
    for (const TextQuad& q : l.quads) {
        EXPECT_EQ(q.face, FontId::Thai);
        // The three characters take nine bytes but form one cluster, so the marks also report the
        // byte where the base starts.
        EXPECT_EQ(q.cluster, 0u);
    }
    // The y axis points down, so a mark sits above when its bottom edge is not below the top edge
    // of what it rests on. Two pixels of overlap are tolerated.
    EXPECT_LE(vowel.y1, base.y0 + 2);
    EXPECT_LE(tone.y1, vowel.y0 + 2);
    // Both marks have to overlap the base horizontally; a mark set beside the base would fail one
    // of the two checks.
    for (const TextQuad* mark : {&vowel, &tone}) {
        EXPECT_LT(mark->x0, base.x1);
        EXPECT_GT(mark->x1, base.x0);
    }
    EXPECT_LE(l.width, static_cast<float>(base.x1 - base.x0) + 8.0f) << "marks take no advance";
}

TEST_F(TextShaperTest, ChineseJapaneseAndKoreanPickTheirRegionalFace) {
    struct Case {
        const char* text;
        const char* language;
        FontId face;
    };
    // Covers language tags and the plain name of a language, then no language at all. In that last
    // situation kana select the Japanese face, Hangul the Korean one, and an ideograph alone falls
    // to Simplified Chinese.
    for (const Case& c :
         {Case{"\u4F60\u597D\u6E38\u620F", "zh-Hans", FontId::CjkSimplifiedChinese},
          Case{"\u4F60\u597D", "Chinese", FontId::CjkSimplifiedChinese},
          Case{"\u4F60\u597D", "zh-TW", FontId::CjkTraditionalChinese}, Case{"\u76F4\u3059", "ja", FontId::CjkJapanese},
          Case{"\u3053\u3093\u306B\u3061\u306F", "", FontId::CjkJapanese}, Case{"\uC124\uC815", "", FontId::CjkKorean},
          Case{"\u76F4", "", FontId::CjkSimplifiedChinese}}) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.language);
        TextStyle style;
        style.language = c.language;
        const TextLayout l = lay(c.text, style);
        // Without this an empty layout would pass, as the loop below would have nothing to check.
        ASSERT_FALSE(l.quads.empty());
        for (const TextQuad& q : l.quads) EXPECT_EQ(q.face, c.face);
    }

    // The same character is drawn differently in Japan and in mainland China.
    TextStyle ja = sized(48), zh = sized(48);
    ja.language = "ja";
    zh.language = "zh-Hans";
    const TextBitmap jaBitmap = renderToBitmap(lay("\u76F4", ja), atlas);
    const TextBitmap zhBitmap = renderToBitmap(lay("\u76F4", zh), atlas);
    // The two styles differ in nothing but the language, so different pixels have to come from the
    // choice of face.
    EXPECT_NE(jaBitmap.rgba(), zhBitmap.rgba());
}

TEST_F(TextShaperTest, LatinInsideArabicFallsBackAndKeepsItsOwnOrder) {
    const std::string text = "\u0645\u0631\u062D\u0628\u0627 Hello";
    const TextLayout l = lay(text);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_TRUE(l.lines[0].rightToLeft);
    float arabicLeft = 1e9f, latinRight = -1e9f;
    std::vector<std::uint32_t> latinOrder;
    for (const TextQuad& q : byX(l.quads)) {
        // Five Arabic letters of two bytes and a space put the H at byte 11, so the offset alone
        // tells which script a quad belongs to.
        if (q.cluster >= text.find('H')) {
            EXPECT_EQ(q.face, FontId::Latin);
            latinRight = std::max(latinRight, q.x1);
            latinOrder.push_back(q.cluster);
        } else {
            EXPECT_EQ(q.face, FontId::Arabic);
            arabicLeft = std::min(arabicLeft, q.x0);
        }
    }
    EXPECT_LE(latinRight, arabicLeft) << "the Latin word comes after the Arabic one, so to its left";
    // The quads are visited from left to right, so rising byte offsets mean that the word reads
    // normally inside the right-to-left line.
    EXPECT_TRUE(std::is_sorted(latinOrder.begin(), latinOrder.end()));
    // Guards the checks above against passing because no Latin quad was seen.
    EXPECT_EQ(latinOrder.size(), 5u);
}

struct BreakCase {
    const char* text;
    // The box is this text's width plus one pixel; "" for no box; null for the widest line.
    const char* fitsOn;
    std::vector<std::string> lines;
};

// The fixture is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second test base.
class LineBreaking : public TextShaperTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(LineBreaking, BreaksWhereTheLanguageAllows) {
    const BreakCase& c = GetParam();
    // Widths are measured without a box, so that measuring does not wrap the text itself.
    const TextStyle unboxed = sized(20);
    TextStyle style = unboxed;
    if (!c.fitsOn) {
        // The box becomes as wide as the widest expected line plus one pixel. That spare pixel
        // lets the line fit despite rounding, yet is too little for another word or letter.
        for (const std::string& line : c.lines) style.boxWidth = std::max(style.boxWidth, lay(line, unboxed).width + 1.0f);
    } else if (*c.fitsOn) {
        style.boxWidth = lay(c.fitsOn, unboxed).width + 1.0f;
    }
    const std::string text = c.text;
    const TextLayout l = lay(text, style);
    std::vector<std::string> lines;
    for (const TextLine& line : l.lines) {
        // The end offset is exclusive. Spaces at a break and line endings belong to no line, as in
        // "two" before a carriage return and line feed, while a zero-width space stays with the
        // line it ends.
        lines.push_back(text.substr(line.byteBegin, line.byteEnd - line.byteBegin));
        if (style.boxWidth > 0) {
            EXPECT_LE(line.width, style.boxWidth);
        }
    }
    EXPECT_EQ(lines, c.lines);
    // Starts at the second line and needs a strict increase, so the blank line between two line
    // feeds must take up height as well.
    for (std::size_t i = 1; i < l.lines.size(); ++i) EXPECT_GT(l.lines[i].baseline, l.lines[i - 1].baseline);
}

// Spaces at a break vanish, however many there are, and a hyphen stays on the line it ends. A word
// with no place to break is cut between letters: a box for five m splits twelve into 5, 5 and 2.
// In the Japanese case nine characters fit and the tenth is the full stop. Since it may not start
// a line, the ninth character moves down with it, leaving eight and two.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreaking,
    ::testing::Values(
        BreakCase{"alpha beta gamma delta", nullptr, {"alpha beta", "gamma delta"}}, BreakCase{"a      b", nullptr, {"a", "b"}},
        BreakCase{"mmmmmmmmmmmm", nullptr, {"mmmmm", "mmmmm", "mm"}},
        BreakCase{"well-known fact", nullptr, {"well-", "known", "fact"}},
        BreakCase{"one\ntwo\r\n\nthree", "", {"one", "two", "", "three"}},
        // Between ideographs and kana, but a full stop never starts a line.
        BreakCase{"\u30BE\u30F3\u30D3\u3092\u3059\u3079\u3066\u5012\u305B\u3002",
                  "\u30BE\u30F3\u30D3\u3092\u3059\u3079\u3066\u5012\u305B",
                  {"\u30BE\u30F3\u30D3\u3092\u3059\u3079\u3066\u5012", "\u305B\u3002"}},
        // Right-to-left text breaks in reading order.
        BreakCase{"\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645 \u0641\u064A \u0627\u0644\u0644\u0639\u0628\u0629",
                  nullptr,
                  {"\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645", "\u0641\u064A \u0627\u0644\u0644\u0639\u0628\u0629"}},
        // Thai has no spaces between words: a zero-width space marks where it may break.
        BreakCase{"\u0E20\u0E32\u0E29\u0E32\u200B\u0E44\u0E17\u0E22",
                  nullptr,
                  {"\u0E20\u0E32\u0E29\u0E32\u200B", "\u0E44\u0E17\u0E22"}},
        // Without one, the dictionary finds the words ("language" "Thai", "start" "game").
        BreakCase{"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22", nullptr, {"\u0E20\u0E32\u0E29\u0E32", "\u0E44\u0E17\u0E22"}},
        BreakCase{"\u0E40\u0E23\u0E34\u0E48\u0E21\u0E40\u0E01\u0E21",
                  nullptr,
                  {"\u0E40\u0E23\u0E34\u0E48\u0E21", "\u0E40\u0E01\u0E21"}}));

TEST_F(TextShaperTest, AWordCutBetweenLettersIsReported) {
    TextStyle style = sized(20);
    style.boxWidth = lay("mmmmm", sized(20)).width + 1.0f;
    // The box holds five letters, so a run of twelve has to be cut, whereas the two words of five
    // in the next check part at their space.
    EXPECT_TRUE(lay("mmmmmmmmmmmm", style).brokeWords);
    EXPECT_FALSE(lay("mmmmm mmmmm", style).brokeWords);
    // Breaks between ideographs and between Thai words are where those languages break.
    style.boxWidth = lay("\u30BE\u30F3", sized(20)).width + 1.0f;
    // Two characters fit on a line, so these five do wrap, and still no word counts as broken.
    EXPECT_FALSE(lay("\u30BE\u30F3\u30D3\u3092\u3059", style).brokeWords);
    style.boxWidth = lay("\u0E20\u0E32\u0E29\u0E32", sized(20)).width + 1.0f;
    EXPECT_FALSE(lay("\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22", style).brokeWords);
}

TEST_F(TextShaperTest, AlignsEachLineAndTheBlockInTheBox) {
    const float boxW = 300, boxH = 120;
    for (TextHAlign h : {TextHAlign::Left, TextHAlign::Center, TextHAlign::Right}) {
        for (TextVAlign v : {TextVAlign::Upper, TextVAlign::Middle, TextVAlign::Lower}) {
            SCOPED_TRACE(::testing::Message() << "h " << int(h) << " v " << int(v));
            TextStyle style = sized(20);
            style.boxWidth = boxW;
            style.boxHeight = boxH;
            style.hAlign = h;
            style.vAlign = v;
            const TextLayout l = lay("Hi\nsomewhat longer", style);
            ASSERT_EQ(l.lines.size(), 2u);
            for (const TextLine& line : l.lines) {
                // The point each line is held by: 0 for left, the middle at 150 for centre, 300
                // for right. The value below is the same point of the actual line.
                const float want = h == TextHAlign::Left ? 0.0f : h == TextHAlign::Center ? boxW / 2 : boxW;
                const float got = h == TextHAlign::Left     ? line.x
                                  : h == TextHAlign::Center ? line.x + line.width / 2
                                                            : line.x + line.width;
                EXPECT_NEAR(got, want, 1.0f);
                // A line names its quads by a first index and a count into the list of the whole
                // layout. Three pixels of slack allow for ink that reaches past a glyph's advance.
                for (int i = line.firstQuad; i < line.firstQuad + line.quadCount; ++i) {
                    EXPECT_GE(l.quads[static_cast<std::size_t>(i)].x0, line.x - 3);
                    EXPECT_LE(l.quads[static_cast<std::size_t>(i)].x1, line.x + line.width + 3);
                }
            }
            // The whole block moves, not each line: a block 50 high would start at (120 - 50) / 2
            // = 35 when centred.
            const float wantTop = v == TextVAlign::Upper    ? 0.0f
                                  : v == TextVAlign::Middle ? (boxH - l.height) / 2
                                                            : boxH - l.height;
            EXPECT_NEAR(l.top, wantTop, 1.0f);
            float inkTop = 1e9f, inkBottom = -1e9f;
            for (const TextQuad& q : l.quads) {
                inkTop = std::min(inkTop, q.y0);
                inkBottom = std::max(inkBottom, q.y1);
            }
            // Ink has to stay inside the block, which shows that the reported top and height cover
            // ascenders and descenders.
            EXPECT_GE(inkTop, l.top);
            EXPECT_LE(inkBottom, l.top + l.height);
        }
    }
}

TEST_F(TextShaperTest, WithoutABoxTheTextIsItsOwnBox) {
    TextStyle style = sized(20);
    style.hAlign = TextHAlign::Center;
    const TextLayout l = lay("Hi\nsomewhat longer", style);
    EXPECT_FLOAT_EQ(l.boxWidth, l.width);
    EXPECT_FLOAT_EQ(l.boxHeight, l.height);
    // The second line is the longer one and sets the width, so it starts exactly at 0, and the
    // short line is centred against it.
    EXPECT_EQ(l.lines[1].x, 0.0f);
    EXPECT_NEAR(l.lines[0].x + l.lines[0].width / 2, l.width / 2, 1.0f);
    // Empty text has no lines at all, unlike an empty line between two line feeds, which counts as
    // one.
    EXPECT_TRUE(lay("").lines.empty());
    EXPECT_EQ(lay("").height, 0.0f);
}

TEST_F(TextShaperTest, LineSpacingScalesTheDistanceBetweenBaselines) {
    TextStyle single = sized(20), twice = sized(20);
    twice.lineSpacing = 2.0f;
    const TextLayout a = lay("a\nb\nc", single), b = lay("a\nb\nc", twice);
    const float gapA = a.lines[2].baseline - a.lines[1].baseline, gapB = b.lines[2].baseline - b.lines[1].baseline;
    EXPECT_NEAR(gapB, 2 * gapA, 1.0f);
    // Three lines have two gaps, and doubling the spacing widens each by one line height. The
    // height therefore grows by two line heights, not three: the first line is not scaled.
    EXPECT_NEAR(b.height - a.height, 2 * a.lineHeight, 1.0f);
}

TEST_F(TextShaperTest, ColourTagsColourTheirGlyphs) {
    TextStyle style;
    style.color = {1, 2, 3, 255};
    const std::string text = "<color=red>A</color>B<color=#00ff0080>\u0645\u0631</color>";
    const TextLayout l = lay(text, style);
    ASSERT_EQ(l.quads.size(), 4u);
    // Offsets count bytes of the text with its tags. The opening tag takes 11 bytes, so A is at
    // 11, and one letter plus the 8 bytes of the closing tag put B at 20.
    EXPECT_EQ(quadAt(l, 11).color, (TextColor{255, 0, 0, 255}));
    EXPECT_EQ(quadAt(l, 20).color, (TextColor{1, 2, 3, 255}));
    EXPECT_EQ(quadAt(l, text.find("\u0645")).color, (TextColor{0, 255, 0, 128}));
    // The two Arabic letters are drawn in reverse order on screen, so their colours are looked up
    // by source byte and not by position.
    EXPECT_EQ(quadAt(l, text.find("\u0631")).color, (TextColor{0, 255, 0, 128}));
}

// The game carries every face it draws with, cut down at build time; a phone shares no font
// folder with it, so none of the system's is looked in.
TEST(FontFiles, EveryFaceIsTheGamesOwn) {
    const auto dirs = FontLibrary::defaultFontDirs();
    for (const auto& dir : dirs) EXPECT_EQ(dir.string().find("/usr/share/fonts"), std::string::npos) << dir;
    FontLibrary fonts;
    for (int i = 0; i < kFontIdCount; ++i) {
        const auto id = static_cast<FontId>(i);
        SCOPED_TRACE(FontLibrary::fileName(id));
        // All files have to be in the first directory, so a face found only in a later one does
        // not count.
        EXPECT_TRUE(std::filesystem::is_regular_file(dirs.front() / FontLibrary::fileName(id)));
        EXPECT_NE(fonts.face(id), nullptr);
    }
}

TEST_F(TextShaperTest, MissingFontsLogTheirNameAndDrawBoxes) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "gs_text_only_latin";
    // Removes what an interrupted run may have left behind, because creating the link below fails
    // if it already exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto latin = FontLibrary::defaultFontDirs().front() / FontLibrary::fileName(FontId::Latin);
    // The folder offers one real face through a link, so Latin text works while the file of every
    // other face is absent.
    std::filesystem::create_symlink(latin, dir / FontLibrary::fileName(FontId::Latin));

    Log::clearHistory();
    FontLibrary onlyLatin({dir});
    GlyphAtlas boxes;
    TextShaper partial(onlyLatin, boxes);
    const TextLayout l = partial.layout("Hi \u0E44\u0E17\u0E22", TextStyle{});
    EXPECT_GE(Log::countContaining("NotoSansThaiUI-Regular.ttf"), 1u);
    // Two Latin letters and three Thai ones; the space produces no quad.
    ASSERT_EQ(l.quads.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(l.quads[i].face, i < 2 ? FontId::Latin : FontId::Placeholder) << i;
    EXPECT_GT(l.quads[4].x0, l.quads[3].x1) << "boxes advance";

    // The history is cleared again, so that the next count covers only the library without any
    // font.
    Log::clearHistory();
    // This directory was never created, so not even the Latin face can be found.
    FontLibrary none({dir / "absent"});
    GlyphAtlas atlas2;
    TextShaper bare(none, atlas2);
    const TextLayout b = bare.layout("Hi", TextStyle{});
    EXPECT_GE(Log::countContaining("NotoSans-Regular.ttf"), 1u);
    ASSERT_EQ(b.quads.size(), 2u);
    EXPECT_EQ(b.quads[0].face, FontId::Placeholder);
    // Text without any font still takes up room, so callers that place things by its size keep
    // working.
    EXPECT_GT(b.width, 0.0f);
    EXPECT_GT(b.height, 0.0f);
    std::filesystem::remove_all(dir);
}

TEST_F(TextShaperTest, SameTextGivesTheSameQuadsAndPixels) {
    // Mixes a colour tag, right-to-left text, ideographs and Thai, and the narrow box below adds
    // line breaking.
    const std::string text = "Score <color=yellow>1200</color> \u0645\u0631\u062D\u0628\u0627 \u4F60\u597D \u0E44\u0E17\u0E22";
    TextStyle style = sized(22);
    style.boxWidth = 120;
    // Nothing is shared with the fixture, so equal results cannot come from glyphs or fonts it has
    // already loaded.
    FontLibrary otherFonts;
    GlyphAtlas otherAtlas;
    TextShaper other(otherFonts, otherAtlas);
    const TextLayout a = lay(text, style), b = other.layout(text, style);
    // The loop indexes both lists by the same counter, so a different count has to stop the test
    // here.
    ASSERT_EQ(a.quads.size(), b.quads.size());
    for (std::size_t i = 0; i < a.quads.size(); ++i) {
        // Compared exactly and without tolerance: the same input has to give the same coordinates,
        // not merely close ones.
        EXPECT_EQ(a.quads[i].x0, b.quads[i].x0);
        EXPECT_EQ(a.quads[i].y0, b.quads[i].y0);
        EXPECT_EQ(a.quads[i].glyph, b.quads[i].glyph);
    }
    // Each layout is drawn with the atlas its own shaper filled, because its quads refer to glyphs
    // stored there.
    EXPECT_EQ(renderToBitmap(a, atlas).rgba(), renderToBitmap(b, otherAtlas).rgba());
}

} // namespace
} // namespace gs
