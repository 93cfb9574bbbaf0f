#pragma once
// An RGBA8 picture of laid-out text, drawn on the CPU from the glyph atlas: for tests, tools
// and screenshots of text without a GL context.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/text/TextStyle.h"

namespace gs {

class GlyphAtlas;
struct TextLayout;

class TextBitmap {
public:
    TextBitmap(int width, int height, TextColor background = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& rgba() const { return rgba_; } // rows top to bottom
    TextColor pixel(int x, int y) const;

    void fill(TextColor color);
    // Blends the layout's glyphs (source over) with the layout's origin at (x, y).
    void draw(const TextLayout& layout, const GlyphAtlas& atlas, int x = 0, int y = 0);

    bool writePng(const std::filesystem::path& path) const;

private:
    int width_, height_;
    std::vector<std::uint8_t> rgba_;
};

// A picture the size of the layout's box with the text drawn in it.
TextBitmap renderToBitmap(const TextLayout& layout, const GlyphAtlas& atlas, TextColor background = {0, 0, 0, 0});

} // namespace gs
