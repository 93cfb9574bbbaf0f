/*
 * Packs glyph bitmaps into fixed-size alpha pages and tracks what a renderer still has to upload.
 * insert() asks place() for a spot; place() offers the glyph to the existing pages in order and
 * starts a new one when none has room, with placeOnPage() choosing or opening a shelf. The pixels
 * are copied after the page has grown to cover that shelf. Copying raises the generation counters
 * and widens the page's dirty rectangle, which stays until clearDirty().
 */
#include "platform/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/Log.h"
#include "platform/text/FontFace.h"

namespace gs {

namespace {
constexpr int kGap = 1; // empty pixels between glyphs and along the page's upper and left edges

// Smallest rectangle around both: {2, 2, 4, 4} and {10, 1, 3, 3} give {2, 1, 11, 5}.
AtlasRect unite(const std::optional<AtlasRect>& a, const AtlasRect& b) {
    if (!a) return b;
    const int x0 = std::min(a->x, b.x), y0 = std::min(a->y, b.y);
    const int x1 = std::max(a->x + a->width, b.x + b.width), y1 = std::max(a->y + a->height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}
} // namespace

// Face goes in the high byte, pixel size from bit 32 and glyph in the low 32 bits. Overlapping
// bits would merely cause collisions, as equality compares the whole key.
std::size_t GlyphAtlas::KeyHash::operator()(const GlyphKey& k) const noexcept {
    const std::uint64_t v = (static_cast<std::uint64_t>(k.face) << 56) ^
                            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.pixelSize)) << 32) ^ k.glyph;
    return std::hash<std::uint64_t>{}(v);
}

// The minimum of 8 also keeps width_ nonzero for the division in rowsInUse().
GlyphAtlas::GlyphAtlas(int pageWidth, int pageHeight) : width_(std::max(pageWidth, 8)), height_(std::max(pageHeight, 8)) {}

const std::uint8_t* GlyphAtlas::pixels(int page) const {
    return page >= 0 && page < pageCount() ? pages_[static_cast<std::size_t>(page)].pixels.data() : nullptr;
}

int GlyphAtlas::rowsInUse(int page) const {
    return page >= 0 && page < pageCount()
               ? static_cast<int>(pages_[static_cast<std::size_t>(page)].pixels.size() / static_cast<std::size_t>(width_))
               : 0;
}

// Existing rows keep their offsets because the width is fixed, and new rows start at zero, which
// leaves the gaps empty. Growth may reallocate, so a pointer from pixels() may not survive an
// insert().
void GlyphAtlas::Page::growTo(int rows, int width, int height) {
    const std::size_t need = static_cast<std::size_t>(rows) * static_cast<std::size_t>(width);
    if (need <= pixels.size()) return;
    // Doubling keeps the copies few; never past the whole page.
    const std::size_t whole = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (need > pixels.capacity()) pixels.reserve(std::min(whole, std::max(need, pixels.capacity() * 2)));
    pixels.resize(need, 0);
}

std::uint64_t GlyphAtlas::pageGeneration(int page) const {
    return page >= 0 && page < pageCount() ? pages_[static_cast<std::size_t>(page)].generation : 0;
}

std::optional<AtlasRect> GlyphAtlas::dirtyRect(int page) const {
    if (page < 0 || page >= pageCount()) return std::nullopt;
    return pages_[static_cast<std::size_t>(page)].dirty;
}

void GlyphAtlas::clearDirty(int page) {
    if (page >= 0 && page < pageCount()) pages_[static_cast<std::size_t>(page)].dirty.reset();
}

// The pointer stays valid as glyphs are added, since unordered_map does not move its elements on a
// rehash.
const AtlasGlyph* GlyphAtlas::find(const GlyphKey& key) const {
    auto it = glyphs_.find(key);
    return it == glyphs_.end() ? nullptr : &it->second;
}

bool GlyphAtlas::placeOnPage(Page& p, int w, int h, int& x, int& y) {
    // Best shelf: the lowest one the glyph fits in without wasting more than a third of it.
    Shelf* best = nullptr;
    for (Shelf& s : p.shelves) {
        if (s.height < h || s.x + w + kGap > width_) continue;
        // The limit is 1.5 * h + 4: a glyph 12 high accepts a shelf of 22 and rejects one of 23.
        if (s.height * 2 > h * 3 + 8) continue;
        if (!best || s.height < best->height) best = &s;
    }
    if (!best) {
        // Rounds up to a multiple of 4 so that similar glyphs share a shelf, capped by the rows
        // left: 13 gives 16, or 14 when 14 remain. With 10 remaining it is 13 and the next test
        // fails.
        const int shelfHeight = std::max(h, std::min((h + 3) / 4 * 4, height_ - kGap - p.nextShelfY));
        if (p.nextShelfY + shelfHeight + kGap <= height_ && w + 2 * kGap <= width_) {
            p.shelves.push_back({p.nextShelfY, shelfHeight, kGap});
            p.nextShelfY += shelfHeight + kGap;
            p.growTo(p.nextShelfY, width_, height_);
            best = &p.shelves.back();
        }
    }
    if (!best) {
        // No room for a new shelf: any shelf tall enough will do.
        for (Shelf& s : p.shelves)
            if (s.height >= h && s.x + w + kGap <= width_ && (!best || s.height < best->height)) best = &s;
    }
    if (!best) return false;
    x = best->x;
    y = best->y;
    best->x += w + kGap;
    return true;
}

bool GlyphAtlas::place(int w, int h, int& page, int& x, int& y) {
    // Anything past this test fits an empty page, so the final placeOnPage() on a fresh page
    // succeeds.
    if (w + 2 * kGap > width_ || h + 2 * kGap > height_) return false;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (placeOnPage(pages_[i], w, h, x, y)) {
            page = static_cast<int>(i);
            return true;
        }
    }
    Page fresh;
    fresh.nextShelfY = kGap;
    pages_.push_back(std::move(fresh));
    page = pageCount() - 1;
    ++generation_;
    ++pages_.back().generation;
    // The rectangle covers rows that pixels does not store yet; a reader must stop at rowsInUse().
    pages_.back().dirty = AtlasRect{0, 0, width_, height_}; // a new page is uploaded whole
    return placeOnPage(pages_.back(), w, h, x, y);
}

const AtlasGlyph& GlyphAtlas::insert(const GlyphKey& key, const GlyphBitmap& bitmap) {
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;

    AtlasGlyph g;
    g.left = bitmap.left;
    g.top = bitmap.top;
    // Blank glyphs take no space and leave the generations alone, yet are still stored, so find()
    // hits next time.
    if (bitmap.width > 0 && bitmap.height > 0) {
        int page = 0, x = 0, y = 0;
        if (place(bitmap.width, bitmap.height, page, x, y)) {
            Page& p = pages_[static_cast<std::size_t>(page)];
            for (int row = 0; row < bitmap.height; ++row) {
                std::memcpy(p.pixels.data() + static_cast<std::size_t>(y + row) * static_cast<std::size_t>(width_) +
                                static_cast<std::size_t>(x),
                            bitmap.alpha.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.width),
                            static_cast<std::size_t>(bitmap.width));
            }
            g.page = page;
            g.rect = {x, y, bitmap.width, bitmap.height};
            p.dirty = unite(p.dirty, g.rect);
            ++p.generation;
            ++generation_;
        } else {
            Log::error("text", "glyph of " + std::to_string(bitmap.width) + "x" + std::to_string(bitmap.height) +
                                   " pixels does not fit an atlas page of " + std::to_string(width_) + "x" +
                                   std::to_string(height_) + "; drawn blank");
        }
    }
    // Also reached when placement failed, so an oversized glyph is logged once per key.
    return glyphs_.emplace(key, g).first->second;
}

} // namespace gs
