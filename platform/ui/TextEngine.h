#pragma once
// The UI's one set of fonts, glyph atlas and shaper (platform/text), made on first use.

#include <string_view>

namespace gs {

class FontLibrary;
class GlyphAtlas;
class TextShaper;

class TextEngine {
public:
    static FontLibrary& fonts();
    static GlyphAtlas& atlas();
    static TextShaper& shaper();
    // The language that picks regional glyph forms (Chinese, Japanese, Korean faces).
    static void setLanguage(std::string_view languageNameOrTag);
    // Bumped when the language changes, so texts lay themselves out again.
    static unsigned generation();
};

} // namespace gs
