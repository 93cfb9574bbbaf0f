#pragma once
// The result of laying out a string: positioned glyph quads ready to draw from the glyph atlas.
//
// Layout space is in pixels with the origin at the top-left corner of the text box, x to the
// right and y DOWN (like the atlas bitmap rows). The renderer flips y for a Y-up canvas.

#include <cstdint>
#include <vector>

#include "platform/text/FontId.h"
#include "platform/text/TextStyle.h"

namespace gs {

struct TextQuad {
    // Pixel rectangle in layout space (whole pixels: glyph bitmaps map 1:1 to the screen).
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Rectangle in the atlas page, normalised (v0 is the upper row of the glyph). Pages never
    // change size, so these stay valid for the life of the atlas.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int page = 0;
    TextColor color;
    FontId face = FontId::Placeholder;
    std::uint32_t glyph = 0;   // glyph index in the face
    std::uint32_t cluster = 0; // byte offset in the source string of the character it draws
};

struct TextLine {
    float x = 0;        // left edge of the line's pen run after alignment
    float baseline = 0; // y of the baseline
    float width = 0;    // advance width without trailing spaces
    int firstQuad = 0;
    int quadCount = 0;
    // Bytes of the source string shown on this line, trailing spaces excluded.
    std::uint32_t byteBegin = 0;
    std::uint32_t byteEnd = 0;
    bool rightToLeft = false; // paragraph direction
};

struct TextLayout {
    std::vector<TextQuad> quads; // visible glyphs, line by line, left to right
    std::vector<TextLine> lines;

    // The laid-out text: its block (widest line by ascent-to-descent of all lines) placed in
    // the box by the alignment.
    float left = 0, top = 0;
    float width = 0, height = 0;

    // The box used: the style's box, or the text's own size where the style left it open.
    float boxWidth = 0, boxHeight = 0;

    // A word wider than the box was cut between characters to wrap it.
    bool brokeWords = false;

    float lineHeight = 0; // distance between baselines
    float ascent = 0;     // from the top of a line to its baseline
};

} // namespace gs
