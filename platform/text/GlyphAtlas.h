#pragma once
// Glyph bitmaps packed into 8-bit alpha pages, filled as layouts ask for glyphs.
//
// Pages have a fixed size so that the atlas coordinates of a glyph never change: a full page is
// left as it is and a new one starts. Within a page, glyphs go on shelves (rows of about equal
// height) with one empty pixel around each so that linear filtering does not bleed. A page
// stores only the rows down to its lowest shelf and the gap below it (a level's HUD fills a
// few dozen of a page's 1024 rows): the rows below hold no glyph and are never sampled.
//
// For the renderer: every change raises generation() and pageGeneration(page), and grows the
// page's dirty rectangle; upload that rectangle (or the rows in use) and call clearDirty(page).

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/text/FontId.h"

namespace gs {

struct GlyphBitmap;

struct GlyphKey {
    FontId face = FontId::Placeholder;
    std::uint32_t glyph = 0;
    int pixelSize = 0;
    friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const AtlasRect&, const AtlasRect&) = default;
};

struct AtlasGlyph {
    int page = 0;
    AtlasRect rect; // empty for blank glyphs (spaces)
    int left = 0;   // bitmap offset from the pen origin, pixels right
    int top = 0;    // bitmap offset from the baseline, pixels up
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageWidth = 1024, int pageHeight = 1024);

    int pageWidth() const { return width_; }
    int pageHeight() const { return height_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // pageWidth * rowsInUse(page) bytes, rows top to bottom.
    const std::uint8_t* pixels(int page) const;
    int rowsInUse(int page) const;

    std::uint64_t generation() const { return generation_; }
    std::uint64_t pageGeneration(int page) const;
    std::optional<AtlasRect> dirtyRect(int page) const;
    void clearDirty(int page);

    std::size_t glyphCount() const { return glyphs_.size(); }
    const AtlasGlyph* find(const GlyphKey& key) const;

    // Stores a bitmap under `key` (the bitmap is copied). A bitmap larger than a page is stored
    // as a blank glyph, with an error in the log.
    const AtlasGlyph& insert(const GlyphKey& key, const GlyphBitmap& bitmap);

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct Page {
        std::vector<std::uint8_t> pixels; // the rows in use
        void growTo(int rows, int width, int height);
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
        std::uint64_t generation = 0;
        std::optional<AtlasRect> dirty;
    };
    struct KeyHash {
        std::size_t operator()(const GlyphKey& k) const noexcept;
    };

    bool place(int w, int h, int& page, int& x, int& y);
    bool placeOnPage(Page& p, int w, int h, int& x, int& y);

    int width_, height_;
    std::vector<Page> pages_;
    std::unordered_map<GlyphKey, AtlasGlyph, KeyHash> glyphs_;
    std::uint64_t generation_ = 0;
};

} // namespace gs
