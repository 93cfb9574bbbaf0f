#pragma once
// How a piece of text is to be laid out: size, box, alignment, spacing, colour, direction.

#include <cstdint>
#include <string>

namespace gs {

// Straight (not premultiplied) 8-bit RGBA.
struct TextColor {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const TextColor&, const TextColor&) = default;
};

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Upper, Middle, Lower };

enum class TextDirection {
    Auto, // from the first strong character of each paragraph (left to right if none)
    LeftToRight,
    RightToLeft,
};

struct TextStyle {
    int fontSize = 16; // pixels per em

    // The box the text is laid out in, in pixels. A width of 0 or less means no wrapping and a
    // box as wide as the widest line; a height of 0 or less means a box as tall as the text.
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;
    bool wrap = true;

    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Upper;

    float lineSpacing = 1.0f; // multiplies the distance between baselines

    TextColor color;      // colour of the text outside colour tags
    bool richText = true; // interpret <color=...>...</color>

    TextDirection direction = TextDirection::Auto;

    // BCP 47 tag ("ja", "zh-Hant") or English language name ("Japanese"). Empty: the font
    // library's current language. Picks the regional style of Chinese characters and the
    // language-specific glyph forms.
    std::string language;
};

} // namespace gs
