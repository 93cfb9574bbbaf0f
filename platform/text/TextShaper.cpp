/*
 * Turns a UTF-8 string and a style into positioned glyph quads. The text is split into paragraphs;
 * each gets bidirectional levels, scripts and faces per character, is cut into runs of equal
 * properties, and is shaped with HarfBuzz. Lines are then filled in logical order from the shaped
 * advances and their runs put into visual order. Once every line is known, the block is aligned in
 * the box and each glyph is fetched from the atlas, being rasterised on first use. Measurements
 * stay in 1/64 pixel until a position is rounded to whole pixels.
 */
#include "platform/text/TextShaper.h"

#include <fribidi.h>
#include <hb.h>
#include <unicode/ubrk.h>

#include <algorithm>
#include <cmath>

#include "platform/text/FontFace.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/RichText.h"

namespace gs {

namespace {

// Character arrays are handed to HarfBuzz and FriBidi by reinterpret_cast, without conversion, so
// the element sizes have to match.
static_assert(sizeof(char32_t) == sizeof(hb_codepoint_t));
static_assert(sizeof(char32_t) == sizeof(FriBidiChar));

using Fixed = std::int64_t; // 1/64 pixel

// Nearest whole pixel, halves up; plain integer arithmetic so that every machine agrees.
int toPixels(Fixed v) { return static_cast<int>((v + 32) >> 6); }
Fixed toFixed(float pixels) { return static_cast<Fixed>(std::lround(static_cast<double>(pixels) * 64.0)); }

bool isParagraphSeparator(char32_t c) { return c == U'\n' || c == U'\r' || c == 0x85 || c == 0x2028 || c == 0x2029; }

// Spaces a line may end at.
bool isBreakingSpace(char32_t c) {
    // U+2007 is left out of the range because it is a no-break space.
    return c == U' ' || c == U'\t' || c == 0x1680 || (c >= 0x2000 && c <= 0x200A && c != 0x2007) || c == 0x205F || c == 0x3000;
}

// Adds the no-break spaces. They are trimmed and may hang at a line's end like other spaces, but
// do not open a break by themselves.
bool isSpace(char32_t c) { return isBreakingSpace(c) || c == 0xA0 || c == 0x2007 || c == 0x202F; }

bool isDefaultIgnorable(char32_t c) {
    return c == 0xAD || c == 0x034F || c == 0x061C || (c >= 0x115F && c <= 0x1160) || (c >= 0x17B4 && c <= 0x17B5) ||
           (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || (c >= 0xE0000 && c <= 0xE0FFF);
}

// Decides the face, so Hangul belongs here although isIdeographicBreak leaves it out.
bool isCjkScript(hb_script_t s) {
    return s == HB_SCRIPT_HAN || s == HB_SCRIPT_HIRAGANA || s == HB_SCRIPT_KATAKANA || s == HB_SCRIPT_BOPOMOFO ||
           s == HB_SCRIPT_HANGUL;
}

// Characters between which a line may break without a space (ideographs and kana, their
// punctuation and full-width forms). Korean is written with spaces and breaks at them.
bool isIdeographicBreak(char32_t c, hb_script_t script) {
    if (script == HB_SCRIPT_HAN || script == HB_SCRIPT_HIRAGANA || script == HB_SCRIPT_KATAKANA || script == HB_SCRIPT_BOPOMOFO)
        return true;
    // Tested by code point because shared punctuation takes the script of the text before it:
    // U+3001 after Latin letters is marked Latin here, yet still allows a break.
    return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x31F0 && c <= 0x31FF);
}

// Must not begin a line: closing punctuation, small kana, the prolonged sound mark.
bool isNoStart(char32_t c) {
    static constexpr std::u32string_view kChars =
        U"!%),.:;?]}\u00A2\u00B0\u2019\u201D\u2030\u2032\u2033\u2026\u3001\u3002\u3005\u3009\u300B\u300D\u300F"
        U"\u3011\u3015\u3017\u3019\u301F\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u309B\u309C"
        U"\u309D\u309E\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6\u30FB\u30FC\u30FD"
        U"\u30FE\uFF01\uFF05\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF60";
    // breakBefore asks this only after its tests for spaces, U+200B and Thai words, so a break
    // after a space stands even in front of one of these characters.
    return kChars.find(c) != std::u32string_view::npos;
}

// Must not end a line: opening punctuation.
bool isNoEnd(char32_t c) {
    static constexpr std::u32string_view kChars =
        U"([{\u00A3\u00A5\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301D\uFF04\uFF08\uFF3B"
        U"\uFF5B\uFF5F\uFFE5";
    return kChars.find(c) != std::u32string_view::npos;
}

// Advance and offsets are in 1/64 pixel. The glyph index means something only together with its
// face; for FontId::Placeholder it is one of the two placeholder constants below.
struct ShapedGlyph {
    std::uint32_t glyph = 0;
    FontId face = FontId::Placeholder;
    Fixed xAdvance = 0, xOffset = 0, yOffset = 0;
    std::uint32_t cluster = 0; // character index in the paragraph
};

// A half-open range of characters sharing one level, script and face. A paragraph's runs are kept
// in logical order and cover it without gaps, while the glyphs inside each run are already in
// left-to-right drawing order.
struct Run {
    std::size_t begin = 0, end = 0; // characters of the paragraph
    int level = 0;
    hb_script_t script = HB_SCRIPT_LATIN;
    FontId face = FontId::Placeholder;
    std::vector<ShapedGlyph> glyphs; // visual order
};

// Glyph drawn where no face has the character: a hollow box, or nothing for a space.
constexpr std::uint32_t kPlaceholderBox = 0;
constexpr std::uint32_t kPlaceholderBlank = 1;
// Six tenths of the size: at 20 pixels, 20 * 64 * 6 / 10 = 768, which is 12 pixels.
Fixed placeholderAdvance(int pixelSize) { return static_cast<Fixed>(pixelSize) * 64 * 6 / 10; }

GlyphBitmap placeholderBitmap(std::uint32_t glyph, int pixelSize) {
    GlyphBitmap b;
    if (glyph != kPlaceholderBox) return b;
    // At 20 pixels the box is 10 wide and 14 high. The minimum of 3 leaves at least one clear
    // pixel inside the outline, so that tiny sizes still look hollow.
    b.width = std::max(3, pixelSize / 2);
    b.height = std::max(3, pixelSize * 7 / 10);
    b.left = std::max(1, pixelSize / 20);
    // A top equal to the height stands the box on the baseline.
    b.top = b.height;
    b.alpha.assign(static_cast<std::size_t>(b.width * b.height), 0);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (x == 0 || y == 0 || x == b.width - 1 || y == b.height - 1)
                b.alpha[static_cast<std::size_t>(y * b.width + x)] = 255;
    return b;
}

// Unicode rule L2: from the highest level down to the lowest odd one, reverse every maximal
// sequence of items at that level or higher.
void reorderVisually(std::vector<const Run*>& items, std::vector<int> levels) {
    // Without this, max_element would return the end iterator and dereferencing it would be
    // undefined.
    if (items.empty()) return;
    const int highest = *std::max_element(levels.begin(), levels.end());
    // With no odd level this stays above the highest level, so the loop below does nothing and the
    // order is kept.
    int lowestOdd = highest + 1;
    for (int l : levels)
        if (l % 2 == 1) lowestOdd = std::min(lowestOdd, l);
    for (int level = highest; level >= lowestOdd; --level) {
        std::size_t i = 0;
        while (i < items.size()) {
            if (levels[i] < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < items.size() && levels[j] >= level) ++j;
            std::reverse(items.begin() + static_cast<std::ptrdiff_t>(i), items.begin() + static_cast<std::ptrdiff_t>(j));
            // The levels must move with their items, or the next lower level would look at the
            // wrong ones; that is why they are taken by value. Items A B C D with levels 0 1 2 1
            // end as A D C B.
            std::reverse(levels.begin() + static_cast<std::ptrdiff_t>(i), levels.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
}

FontId detectCjkFace(std::u32string_view text) {
    hb_unicode_funcs_t* ucd = hb_unicode_funcs_get_default();
    bool hangul = false;
    for (char32_t c : text) {
        const hb_script_t s = hb_unicode_script(ucd, c);
        // Kana settles it at once, even after Hangul. Ideographs alone do not tell the languages
        // apart, so text without kana or Hangul gets the Simplified Chinese face.
        if (s == HB_SCRIPT_HIRAGANA || s == HB_SCRIPT_KATAKANA) return FontId::CjkJapanese;
        if (s == HB_SCRIPT_HANGUL) hangul = true;
    }
    return hangul ? FontId::CjkKorean : FontId::CjkSimplifiedChinese;
}

// Thai is written without spaces between words; ICU's dictionary finds where lines may break.
// Empty when the paragraph has no Thai.
std::vector<bool> thaiWordStarts(const std::u32string& text, hb_unicode_funcs_t* ucd) {
    std::vector<bool> starts;
    if (std::none_of(text.begin(), text.end(), [&](char32_t c) { return hb_unicode_script(ucd, c) == HB_SCRIPT_THAI; }))
        return starts;
    std::vector<UChar> utf16;
    std::vector<std::size_t> charAt; // code point index of each UTF-16 unit
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c >= 0x10000) {
            // ICU reads UTF-16, so characters beyond the basic plane become surrogate pairs:
            // U+1F600 gives 0xD83D 0xDE00. Both units map to the same character in charAt.
            utf16.push_back(UChar(0xD800 + ((c - 0x10000) >> 10)));
            utf16.push_back(UChar(0xDC00 + ((c - 0x10000) & 0x3FF)));
            charAt.push_back(i);
            charAt.push_back(i);
        } else {
            utf16.push_back(UChar(c));
            charAt.push_back(i);
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* it = ubrk_open(UBRK_LINE, "th", utf16.data(), static_cast<int32_t>(utf16.size()), &status);
    // If ICU fails the result stays empty, as for text without Thai; breakBefore checks for that
    // before indexing.
    if (U_FAILURE(status) || !it) return starts;
    starts.assign(text.size(), false);
    for (int32_t b = ubrk_first(it); b != UBRK_DONE; b = ubrk_next(it))
        if (b > 0 && std::size_t(b) < utf16.size()) {
            const std::size_t i = charAt[std::size_t(b)];
            // Only boundaries between two Thai characters are taken from ICU; breakBefore has its
            // own rules for the others. Offset 0 was skipped above, so there is a character before
            // i.
            if (hb_unicode_script(ucd, text[i]) == HB_SCRIPT_THAI && hb_unicode_script(ucd, text[i - 1]) == HB_SCRIPT_THAI)
                starts[i] = true;
        }
    ubrk_close(it);
    return starts;
}

} // namespace

// Working data for one paragraph. Indexes count from its first character, so pBegin must be added
// to reach the arrays of RichText. The per-character vectors are as long as text, except
// wordStart, which may be empty.
struct TextShaper::Paragraph {
    std::u32string text;
    std::vector<int> levels;
    std::vector<hb_script_t> scripts;
    std::vector<Run> runs;
    std::vector<Fixed> advance;     // per character: advances of the glyphs of its cluster
    std::vector<bool> clusterStart; // a line may only break before these
    std::vector<bool> wordStart;    // Thai words (no spaces between them), from a dictionary
    bool rightToLeft = false;
};

// The one HarfBuzz buffer is reused for every run, so calls to layout on the same shaper must not
// overlap.
TextShaper::TextShaper(FontLibrary& fonts, GlyphAtlas& atlas) : fonts_(fonts), atlas_(atlas), buffer_(hb_buffer_create()) {}

TextShaper::~TextShaper() { hb_buffer_destroy(buffer_); }

// Looks in the atlas first and rasterises only on a miss. A face that is absent or a glyph that
// cannot be rasterised is inserted as an empty bitmap, so layout gets a usable entry in every
// case.
const AtlasGlyph& TextShaper::glyph(FontId face, std::uint32_t index, int pixelSize) {
    const GlyphKey key{face, index, pixelSize};
    if (const AtlasGlyph* found = atlas_.find(key)) return *found;
    GlyphBitmap bitmap;
    if (face == FontId::Placeholder) {
        bitmap = placeholderBitmap(index, pixelSize);
    } else if (FontFace* f = fonts_.face(face)) {
        if (!f->rasterize(index, pixelSize, bitmap)) bitmap = GlyphBitmap{};
    }
    return atlas_.insert(key, bitmap);
}

// Works in two passes. The first shapes and breaks paragraphs into lines without positions; the
// second places them, since centre and right alignment in an open-width box need the widest line
// first.
TextLayout TextShaper::layout(std::string_view utf8, const TextStyle& style) {
    TextLayout out;
    const RichText rich = RichText::parse(utf8, style.color, style.richText);
    const int pixelSize = std::clamp(style.fontSize, 1, 1024);
    hb_unicode_funcs_t* ucd = hb_unicode_funcs_get_default();

    std::string languageTag = FontLibrary::languageTag(style.language);
    // The CJK face is chosen by the style's language, then the library's, then the text itself.
    // The tag for HarfBuzz is settled separately: a style language without a CJK face of its own
    // is still the one used for shaping.
    FontId cjk = FontLibrary::cjkFaceFor(languageTag);
    if (languageTag.empty()) languageTag = fonts_.language();
    if (cjk == FontId::Placeholder) cjk = FontLibrary::cjkFaceFor(fonts_.language());
    if (cjk == FontId::Placeholder) cjk = detectCjkFace(rich.text);
    const hb_language_t hbLanguage = languageTag.empty() ? HB_LANGUAGE_INVALID : hb_language_from_string(languageTag.c_str(), -1);

    // Line metrics come from the Latin face so that a label keeps its height in every language.
    Fixed ascender = pixelSize * 64 * 8 / 10, descender = -(pixelSize * 64 * 2 / 10);
    // The first face that is available sets the metrics. The defaults above, 16 and -4 pixels for
    // size 20, hold only when none is. The descender is negative, so ascender - descender is the
    // full height.
    for (FontId id : {FontId::Latin, cjk, FontId::Arabic, FontId::Thai}) {
        if (FontFace* f = fonts_.face(id)) {
            std::int32_t a = 0, d = 0;
            f->verticalMetrics(pixelSize, a, d);
            ascender = a;
            descender = d;
            break;
        }
    }
    const Fixed lineAdvance =
        static_cast<Fixed>(std::llround(static_cast<double>(ascender - descender) * static_cast<double>(style.lineSpacing)));

    // Wrapping needs a positive width; otherwise the box is open and only paragraph separators end
    // lines.
    const bool wrap = style.wrap && style.boxWidth > 0.0f;
    const Fixed boxWidth = wrap ? toFixed(style.boxWidth) : 0;

    // A finished line before alignment. Its glyphs keep cluster indexes relative to the paragraph,
    // so paragraphBegin is needed later to find their colours and source bytes.
    struct LaidLine {
        std::vector<ShapedGlyph> glyphs; // visual order
        Fixed width = 0;
        std::size_t paragraphBegin = 0; // index in rich.text of the paragraph's first character
        std::uint32_t byteBegin = 0, byteEnd = 0;
        bool rightToLeft = false;
    };
    std::vector<LaidLine> lines;

    // Paragraphs, one per line break in the source.
    std::size_t pBegin = 0;
    const std::size_t total = rich.text.size();
    // The comparison includes total so that a trailing separator opens one more, empty line: "a\n"
    // gives two lines. The break after the line loop ends the last paragraph.
    while (pBegin <= total) {
        std::size_t pEnd = pBegin;
        while (pEnd < total && !isParagraphSeparator(rich.text[pEnd])) ++pEnd;

        Paragraph p;
        p.text.assign(rich.text, pBegin, pEnd - pBegin);
        // A tab becomes one space; the length does not change, so indexes still match those in
        // rich.text.
        for (char32_t& c : p.text)
            if (c == U'\t') c = U' ';
        const std::size_t n = p.text.size();

        // Bidirectional levels.
        p.levels.assign(n, 0);
        FriBidiParType baseDirection = style.direction == TextDirection::LeftToRight   ? FRIBIDI_PAR_LTR
                                       : style.direction == TextDirection::RightToLeft ? FRIBIDI_PAR_RTL
                                                                                       : FRIBIDI_PAR_ON;
        if (n > 0) {
            const auto* chars = reinterpret_cast<const FriBidiChar*>(p.text.data());
            std::vector<FriBidiCharType> types(n);
            std::vector<FriBidiBracketType> brackets(n);
            std::vector<FriBidiLevel> levels(n);
            fribidi_get_bidi_types(chars, static_cast<FriBidiStrIndex>(n), types.data());
            fribidi_get_bracket_types(chars, static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
            // With automatic direction, FriBidi writes the direction it found back into
            // baseDirection. It returns 0 on failure, and the paragraph then stays at level 0,
            // left to right.
            if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n),
                                                    &baseDirection, levels.data()) != 0) {
                for (std::size_t i = 0; i < n; ++i) p.levels[i] = levels[i];
            } else {
                baseDirection = FRIBIDI_PAR_LTR;
            }
        } else if (baseDirection == FRIBIDI_PAR_ON) {
            baseDirection = FRIBIDI_PAR_LTR;
        }
        p.rightToLeft = FRIBIDI_IS_RTL(baseDirection);
        p.wordStart = thaiWordStarts(p.text, ucd);

        // Scripts: neutral characters (digits, punctuation, spaces, marks) take the script of
        // the text before them, or after them at the start of the paragraph.
        p.scripts.resize(n);
        std::vector<bool> neutral(n);
        // INVALID marks neutral characters seen before any real script. In "12 ab" the first three
        // characters get it and are changed to Latin below; a paragraph of neutral characters
        // alone becomes Latin too.
        hb_script_t last = HB_SCRIPT_INVALID;
        for (std::size_t i = 0; i < n; ++i) {
            const hb_script_t s = hb_unicode_script(ucd, p.text[i]);
            neutral[i] = s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
            if (!neutral[i]) last = s;
            p.scripts[i] = neutral[i] ? last : s;
        }
        hb_script_t first = HB_SCRIPT_LATIN;
        for (std::size_t i = 0; i < n; ++i)
            if (!neutral[i]) {
                first = p.scripts[i];
                break;
            }
        for (std::size_t i = 0; i < n && p.scripts[i] == HB_SCRIPT_INVALID; ++i) p.scripts[i] = first;

        // Faces: a neutral character stays in the face before it when that face has it, so that
        // digits and spaces do not cut a run; otherwise the script's face or the first fallback.
        std::vector<FontId> faces(n, FontId::Placeholder);
        for (std::size_t i = 0; i < n; ++i) {
            const char32_t c = p.text[i];
            // Invisible characters such as U+200D stay in the previous face without asking whether
            // it has them; a change of face would cut the run and stop the neighbours from
            // joining.
            if (i > 0 && isDefaultIgnorable(c)) {
                faces[i] = faces[i - 1];
                continue;
            }
            // After a character that no face had, a neutral one is looked up afresh instead of
            // inheriting the placeholder.
            if (i > 0 && neutral[i] && faces[i - 1] != FontId::Placeholder) {
                if (FontFace* f = fonts_.face(faces[i - 1]); f && f->hasGlyph(c)) {
                    faces[i] = faces[i - 1];
                    continue;
                }
            }
            const hb_script_t s = p.scripts[i];
            const FontId preferred = s == HB_SCRIPT_ARABIC ? FontId::Arabic
                                     : s == HB_SCRIPT_THAI ? FontId::Thai
                                     : isCjkScript(s)      ? cjk
                                                           : FontId::Latin;
            faces[i] = fonts_.pick(c, preferred, cjk);
        }

        // Runs of one level, script and face, shaped each on its own with the whole paragraph
        // as context.
        p.advance.assign(n, 0);
        p.clusterStart.assign(n, false);
        for (std::size_t i = 0; i < n;) {
            std::size_t j = i + 1;
            while (j < n && p.levels[j] == p.levels[i] && p.scripts[j] == p.scripts[i] && faces[j] == faces[i]) ++j;
            Run run;
            run.begin = i;
            run.end = j;
            run.level = p.levels[i];
            run.script = p.scripts[i];
            run.face = faces[i];
            const bool rtl = run.level % 2 == 1;
            FontFace* face = fonts_.face(run.face);
            if (face) {
                hb_buffer_clear_contents(buffer_);
                // The beginning and end flags are set only for runs touching the paragraph's
                // edges, so a run in the middle is not shaped as if text started or stopped there.
                hb_buffer_set_flags(buffer_, static_cast<hb_buffer_flags_t>(HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES |
                                                                            (i == 0 ? HB_BUFFER_FLAG_BOT : 0) |
                                                                            (j == n ? HB_BUFFER_FLAG_EOT : 0)));
                // Clusters follow whole graphemes, so a combining mark shares the cluster of its
                // base and a line cannot be cut between them.
                hb_buffer_set_cluster_level(buffer_, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);
                // Passing the whole paragraph with an offset lets HarfBuzz see the characters
                // around the run, which Arabic joining depends on, and makes cluster values
                // paragraph indexes rather than run indexes.
                hb_buffer_add_codepoints(buffer_, reinterpret_cast<const hb_codepoint_t*>(p.text.data()), static_cast<int>(n),
                                         static_cast<unsigned>(i), static_cast<int>(j - i));
                hb_buffer_set_direction(buffer_, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
                hb_buffer_set_script(buffer_, run.script);
                hb_buffer_set_language(buffer_, hbLanguage);
                // The resulting positions are stored as Fixed unchanged, so the font must be
                // scaled to 1/64 pixel for this pixelSize.
                hb_shape(face->shapingFont(pixelSize), buffer_, nullptr, 0);
                unsigned count = 0;
                const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
                const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
                run.glyphs.reserve(count);
                for (unsigned k = 0; k < count; ++k) {
                    run.glyphs.push_back(
                        {info[k].codepoint, run.face, pos[k].x_advance, pos[k].x_offset, pos[k].y_offset, info[k].cluster});
                }
            } else {
                for (std::size_t k = i; k < j; ++k) {
                    if (isDefaultIgnorable(p.text[k])) continue;
                    const std::uint32_t g = isSpace(p.text[k]) ? kPlaceholderBlank : kPlaceholderBox;
                    run.glyphs.push_back(
                        {g, FontId::Placeholder, placeholderAdvance(pixelSize), 0, 0, static_cast<std::uint32_t>(k)});
                }
                // HarfBuzz returns right-to-left runs in visual order; placeholders were added in
                // logical order and are turned round to match.
                if (rtl) std::reverse(run.glyphs.begin(), run.glyphs.end());
            }
            for (const ShapedGlyph& g : run.glyphs) {
                if (g.cluster >= n) continue;
                // A cluster's whole advance goes to its first character. If "ffi" is drawn as one
                // ligature, the first f carries its width, and the other two letters have 0 and
                // are not cluster starts.
                p.advance[g.cluster] += g.xAdvance;
                p.clusterStart[g.cluster] = true;
            }
            p.runs.push_back(std::move(run));
            i = j;
        }

        // Tells whether a line may start at character i. The tests run in order and the first
        // match decides, so spaces, U+200B and Thai words take precedence over the punctuation
        // rules. Positions inside a cluster are refused outright.
        auto breakBefore = [&](std::size_t i) {
            if (i == 0 || i >= n || !p.clusterStart[i]) return false;
            const char32_t prev = p.text[i - 1], cur = p.text[i];
            // Only the first character after a row of spaces qualifies, so the spaces themselves
            // stay on the line before.
            if (isBreakingSpace(prev) && !isSpace(cur)) return true;
            if (prev == 0x200B) return true;
            if (!p.wordStart.empty() && p.wordStart[i]) return true;
            if (isSpace(cur) || isNoStart(cur) || isNoEnd(prev)) return false;
            if (isIdeographicBreak(prev, p.scripts[i - 1]) || isIdeographicBreak(cur, p.scripts[i])) return true;
            const bool hyphen = prev == U'-' || prev == 0x2010;
            // A hyphen allows a break only between letters: "well-known" may split after it, while
            // "-5" and "3-4" stay whole.
            if (hyphen && i >= 2) {
                auto letter = [&](char32_t c) {
                    const auto gc = hb_unicode_general_category(ucd, c);
                    return gc >= HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER &&
                           gc <= HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER;
                };
                return letter(p.text[i - 2]) && letter(cur);
            }
            return false;
        };

        // Greedy line filling in logical order. Spaces never overflow: they hang at the end.
        auto emitLine = [&](std::size_t a, std::size_t b) {
            std::size_t e = b;
            while (e > a && isSpace(p.text[e - 1])) --e;
            LaidLine line;
            line.paragraphBegin = pBegin;
            line.rightToLeft = p.rightToLeft;
            if (e > a) {
                line.byteBegin = rich.sourceBegin[pBegin + a];
                line.byteEnd = rich.sourceEnd[pBegin + e - 1];
            } else {
                // A line without visible characters gets an empty byte range at the paragraph's
                // start, or at the end of the source when the text ends there.
                const std::uint32_t at = pBegin < total ? rich.sourceBegin[pBegin] : total > 0 ? rich.sourceEnd[total - 1] : 0;
                line.byteBegin = line.byteEnd = at;
            }
            std::vector<const Run*> pieces;
            std::vector<int> levels;
            for (const Run& run : p.runs) {
                // A run crossing a line end is picked up by both lines, and the cluster test below
                // shares out its glyphs. They are reused as shaped, not shaped again for each
                // line.
                if (run.end <= a || run.begin >= e) continue;
                pieces.push_back(&run);
                levels.push_back(run.level);
            }
            reorderVisually(pieces, levels);
            for (const Run* run : pieces) {
                for (const ShapedGlyph& g : run->glyphs) {
                    if (g.cluster < a || g.cluster >= e) continue;
                    line.glyphs.push_back(g);
                    line.width += g.xAdvance;
                }
            }
            lines.push_back(std::move(line));
        };

        // The filling loop does not run for an empty paragraph, so its blank line is added here.
        if (n == 0) emitLine(0, 0);
        std::size_t lineBegin = 0;
        while (lineBegin < n) {
            Fixed width = 0;
            std::size_t lastBreak = 0;
            std::size_t end = n;
            for (std::size_t i = lineBegin; i < n; ++i) {
                if (i > lineBegin && breakBefore(i)) lastBreak = i;
                const Fixed next = width + p.advance[i];
                // The line's first cluster is accepted even if it is wider than the box, so each
                // pass moves forward. Text exactly as wide as the box still fits, and spaces are
                // added to the width without triggering a wrap.
                if (wrap && i > lineBegin && p.clusterStart[i] && !isSpace(p.text[i]) && next > boxWidth) {
                    // Goes back to the last allowed break. Without one the line is cut at this
                    // cluster, which counts as breaking a word.
                    end = lastBreak > lineBegin ? lastBreak : i;
                    if (end == i && !breakBefore(i)) out.brokeWords = true;
                    break;
                }
                width = next;
            }
            emitLine(lineBegin, end);
            lineBegin = end;
        }

        if (pEnd >= total) break;
        // "\r\n" is one break.
        pBegin = pEnd + ((rich.text[pEnd] == U'\r' && pEnd + 1 < total && rich.text[pEnd + 1] == U'\n') ? 2 : 1);
    }
    // Empty input leaves no lines at all, although the loop made a blank one; a single "\n" still
    // gives two.
    if (total == 0) lines.clear();

    // Place the block in the box, then the lines in the block.
    Fixed widest = 0;
    for (const LaidLine& l : lines) widest = std::max(widest, l.width);
    // The first line counts from ascent to descent and each further one adds a line advance: with
    // 20 and 30 pixels, three lines take 20 + 2 * 30 = 80.
    const Fixed blockHeight = lines.empty() ? 0 : (ascender - descender) + static_cast<Fixed>(lines.size() - 1) * lineAdvance;
    const Fixed boxW = style.boxWidth > 0.0f ? toFixed(style.boxWidth) : widest;
    const Fixed boxH = style.boxHeight > 0.0f ? toFixed(style.boxHeight) : blockHeight;
    // Text taller than the box gives a negative top: centred text then sticks out on both sides,
    // bottom-aligned text only above.
    const Fixed top = style.vAlign == TextVAlign::Upper    ? 0
                      : style.vAlign == TextVAlign::Middle ? (boxH - blockHeight) / 2
                                                           : boxH - blockHeight;
    const int topPx = toPixels(top);

    out.boxWidth = static_cast<float>(boxW) / 64.0f;
    out.boxHeight = static_cast<float>(boxH) / 64.0f;
    out.width = static_cast<float>(widest) / 64.0f;
    out.height = static_cast<float>(blockHeight) / 64.0f;
    out.top = static_cast<float>(topPx);
    out.lineHeight = static_cast<float>(lineAdvance) / 64.0f;
    out.ascent = static_cast<float>(ascender) / 64.0f;
    // A large start value for the minimum taken over the lines below.
    out.left = lines.empty() ? 0.0f : 1e30f;

    for (std::size_t li = 0; li < lines.size(); ++li) {
        const LaidLine& l = lines[li];
        const Fixed x = style.hAlign == TextHAlign::Left     ? 0
                        : style.hAlign == TextHAlign::Center ? (boxW - l.width) / 2
                                                             : boxW - l.width;
        const int xPx = toPixels(x);
        // Rounding the running total keeps errors from adding up. With an ascent of 16 and an
        // advance of 18.25 pixels, baselines fall at 16, 34, 53 and 71.
        const int baselinePx = topPx + toPixels(ascender + static_cast<Fixed>(li) * lineAdvance);

        TextLine line;
        line.x = static_cast<float>(xPx);
        line.baseline = static_cast<float>(baselinePx);
        line.width = static_cast<float>(l.width) / 64.0f;
        line.firstQuad = static_cast<int>(out.quads.size());
        line.byteBegin = l.byteBegin;
        line.byteEnd = l.byteEnd;
        line.rightToLeft = l.rightToLeft;
        out.left = std::min(out.left, line.x);

        Fixed pen = 0;
        for (const ShapedGlyph& g : l.glyphs) {
            const AtlasGlyph& a = glyph(g.face, g.glyph, pixelSize);
            // Glyphs without pixels, such as spaces, get no quad, but the pen still moves past
            // them.
            if (!a.rect.empty()) {
                TextQuad q;
                // The pen stays in 1/64 pixel and only the glyph's position is rounded, so
                // fractions of advances are not lost along the line.
                const int originX = xPx + toPixels(pen + g.xOffset);
                // Glyph offsets count upwards while layout y runs down, hence the subtraction here
                // and for a.top.
                const int originY = baselinePx - toPixels(g.yOffset);
                q.x0 = static_cast<float>(originX + a.left);
                q.y0 = static_cast<float>(originY - a.top);
                q.x1 = q.x0 + static_cast<float>(a.rect.width);
                q.y1 = q.y0 + static_cast<float>(a.rect.height);
                const float pw = static_cast<float>(atlas_.pageWidth()), ph = static_cast<float>(atlas_.pageHeight());
                q.u0 = static_cast<float>(a.rect.x) / pw;
                q.v0 = static_cast<float>(a.rect.y) / ph;
                q.u1 = static_cast<float>(a.rect.x + a.rect.width) / pw;
                q.v1 = static_cast<float>(a.rect.y + a.rect.height) / ph;
                q.page = a.page;
                // The cluster leads back to the source character; a ligature spanning two colours
                // takes that of its first character.
                const std::size_t ci = l.paragraphBegin + g.cluster;
                q.color = rich.colors[ci];
                q.face = g.face;
                q.glyph = g.glyph;
                q.cluster = rich.sourceBegin[ci];
                out.quads.push_back(q);
            }
            pen += g.xAdvance;
        }
        line.quadCount = static_cast<int>(out.quads.size()) - line.firstQuad;
        out.lines.push_back(line);
    }
    return out;
}

} // namespace gs
