/*
 * Checks how colour markup is turned into plain characters, with one colour and one source byte
 * range for each character. A table of cases feeds one parameterised test, which encodes the
 * parsed characters back to UTF-8 and compares them and their colours with the expected strings.
 * Separate tests cover markup switched off and the mapping back to source bytes.
 */
#include "platform/text/RichText.h"

#include <gtest/gtest.h>

#include <map>

namespace gs {
namespace {

// Picks the sequence length by range: U+00E9 becomes C3 A9, and U+FFFD becomes EF BF BD.
// Surrogates are encoded like other three-byte values, so one that slipped through the parser
// would show up as a mismatch.
std::string toUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

constexpr TextColor kBase{10, 20, 30, 255};

// The base colour differs from every other entry, so a character that wrongly kept or lost a tag's
// colour is noticed. The letter h is red with the alpha of 0x80, which is 128.
const std::map<char, TextColor> kPalette = {
    {'w', kBase},
    {'r', {255, 0, 0, 255}},
    {'g', {0, 255, 0, 255}},
    {'b', {0, 0, 255, 255}},
    {'h', {255, 0, 0, 128}},
    {'o', {255, 165, 0, 255}},
};

struct TagCase {
    const char* input;
    const char* text;   // expected characters, UTF-8
    const char* colors; // one palette letter per character
};

class RichTextTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(RichTextTags, StripsPairedTagsAndKeepsTheRestAsText) {
    const TagCase& c = GetParam();
    const RichText rich = RichText::parse(c.input, kBase);
    EXPECT_EQ(toUtf8(rich.text), c.text);
    // Both sizes are asserted before the loop, which indexes the two colour lists by character.
    // The letters count characters, not bytes: a replacement character takes three bytes but one
    // letter.
    ASSERT_EQ(rich.colors.size(), rich.text.size());
    ASSERT_EQ(std::string(c.colors).size(), rich.text.size());
    for (std::size_t i = 0; i < rich.text.size(); ++i) {
        // Throws for a letter missing from the palette, so a typing error in the table cannot pass
        // unnoticed.
        const TextColor want = kPalette.at(c.colors[i]);
        const TextColor got = rich.colors[i];
        EXPECT_EQ(got, want) << "character " << i << " got " << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                             << int(got.a);
    }
}

// A closing tag pairs with the nearest open one. In the case with two opening tags and one closing
// tag, blue therefore applies to b, while the red tag stays as eleven visible characters in the
// base colour. Malformed input gives one replacement character per bad byte in these cases: a
// cut-off sequence of two gives two, an encoded surrogate gives three. The literals with \xFF and
// \xBD are split because a following b would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTags,
    ::testing::Values(TagCase{"plain", "plain", "wwwww"}, TagCase{"<color=red>ab</color>c", "abc", "rrw"},
                      TagCase{"<color=#00FF00>a</color>", "a", "g"}, TagCase{"<color=#ff000080>a</color>", "a", "h"},
                      TagCase{"<COLOR=Orange>a</Color>", "a", "o"}, TagCase{"<color=\"blue\">a</color>", "a", "b"},
                      TagCase{"<color=red>a<color=#0000ff>b</color>c</color>d", "abcd", "rbrw"},
                      // Not ours, or not paired: shown as typed.
                      TagCase{"<b>a</b>", "<b>a</b>", "wwwwwwww"}, TagCase{"<color=red>a", "<color=red>a", "wwwwwwwwwwww"},
                      TagCase{"a</color>", "a</color>", "wwwwwwwww"},
                      TagCase{"<color=#12345>a</color>", "<color=#12345>a</color>", "wwwwwwwwwwwwwwwwwwwwwww"},
                      TagCase{"<color=blurple>a</color>", "<color=blurple>a</color>", "wwwwwwwwwwwwwwwwwwwwwwww"},
                      TagCase{"<color=red>a<color=blue>b</color>", "<color=red>ab", "wwwwwwwwwwwwb"},
                      TagCase{"1 < 2 > 0", "1 < 2 > 0", "wwwwwwwww"}, TagCase{"<color=red>x<y</color>", "x<y", "rrr"},
                      // Malformed UTF-8 never swallows a neighbour.
                      TagCase{"a\xFF"
                              "b",
                              "a\xEF\xBF\xBD"
                              "b",
                              "www"},
                      TagCase{"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD", "ww"},
                      TagCase{"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", "ww"},
                      TagCase{"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "www"}));

TEST(RichText, TagsAreTextWhenRichTextIsOff) {
    const RichText rich = RichText::parse("<color=red>a</color>", kBase, false);
    EXPECT_EQ(toUtf8(rich.text), "<color=red>a</color>");
}

TEST(RichText, MapsCharactersBackToTheirSourceBytes) {
    const RichText rich = RichText::parse("<color=red>\xC3\xA9</color>x", kBase);
    ASSERT_EQ(rich.text, U"\u00E9x");
    // The opening tag fills bytes 0 to 10, the accented letter 11 and 12, the closing tag 13 to
    // 20, and x is byte 21. Ends are exclusive, and the jump from 13 to 21 is the removed tag.
    EXPECT_EQ(rich.sourceBegin, (std::vector<std::uint32_t>{11, 21}));
    EXPECT_EQ(rich.sourceEnd, (std::vector<std::uint32_t>{13, 22}));
}

} // namespace
} // namespace gs
