#pragma once
// Lays out UTF-8 text of any of the game's thirty languages into glyph quads.
//
// Per paragraph: colour tags are stripped; FriBidi resolves the bidirectional levels; the text
// is cut into runs of one level, script and face (each character goes to the first face that
// has it); HarfBuzz shapes each run (right-to-left runs as such); lines are broken to the box
// width in logical order; each line's runs are put in visual order (Unicode rule L2). Glyphs
// missing from the atlas are rasterised into it on the way.
//
// Line breaks: after spaces, around Chinese and Japanese characters (not before closing or
// after opening punctuation), after hyphens between letters, at zero-width spaces (the way to
// mark word ends in Thai), and, for a word wider than the box, between characters.
//
// Alignment is never mirrored for right-to-left paragraphs: Left means the left edge. Not
// thread-safe (the text layer runs on the main thread).

#include <string_view>

#include "platform/text/TextLayout.h"
#include "platform/text/TextStyle.h"

struct hb_buffer_t;

namespace gs {

class FontLibrary;
class GlyphAtlas;
struct AtlasGlyph;

class TextShaper {
public:
    TextShaper(FontLibrary& fonts, GlyphAtlas& atlas);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    TextLayout layout(std::string_view utf8, const TextStyle& style);

    FontLibrary& fonts() { return fonts_; }
    GlyphAtlas& atlas() { return atlas_; }

private:
    struct Paragraph;
    const AtlasGlyph& glyph(FontId face, std::uint32_t index, int pixelSize);

    FontLibrary& fonts_;
    GlyphAtlas& atlas_;
    hb_buffer_t* buffer_ = nullptr;
};

} // namespace gs
