/*
 * Packs patterned bitmaps into small glyph atlases and reads the pages back to see that packing,
 * growth and repeated keys leave stored glyphs intact. Each test builds its own atlas, inserts
 * bitmaps under a key of face, glyph and size, then compares the returned placement with the page
 * pixels. The generation counter and the dirty rectangles are checked along the way, since both
 * have to follow an insert at once. The log history is shared between tests, so the test that
 * counts messages clears it first.
 */
#include "platform/text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/text/FontFace.h"

namespace gs {
namespace {

// A bitmap whose every pixel tells which glyph it belongs to, so that any overwrite shows.
GlyphBitmap patterned(int id, int w, int h) {
    GlyphBitmap b;
    b.width = w;
    b.height = h;
    b.left = id % 3;
    b.top = h;
    b.alpha.resize(static_cast<std::size_t>(w * h));
    // Values stay in 1..254, and the same position differs by 31 between neighbouring ids: pixel 0
    // is 32 for id 1 and 63 for id 2.
    for (int i = 0; i < w * h; ++i) b.alpha[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(1 + (id * 31 + i) % 254);
    return b;
}

// The page is row-major with the page width as its stride, while the bitmap is tightly packed. For
// a glyph at (1, 1) on a page 64 wide, its pixel (2, 3) is read at (1 + 3) * 64 + 1 + 2 = 259.
bool pixelsMatch(const GlyphAtlas& atlas, const AtlasGlyph& g, const GlyphBitmap& b) {
    const std::uint8_t* page = atlas.pixels(g.page);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (page[(g.rect.y + y) * atlas.pageWidth() + g.rect.x + x] != b.alpha[static_cast<std::size_t>(y * b.width + x)])
                return false;
    return true;
}

TEST(GlyphAtlas, FillingPagesNeverDisturbsEarlierGlyphs) {
    GlyphAtlas atlas(64, 64);
    std::vector<GlyphBitmap> bitmaps;
    std::vector<GlyphKey> keys;
    std::uint64_t lastGeneration = atlas.generation();
    for (int i = 0; i < 120; ++i) {
        // Widths run over 3..14 and heights over 4..17 in a scrambled order, so shelves meet both
        // taller and shorter glyphs; i = 5 gives 14 by 15.
        bitmaps.push_back(patterned(i, 3 + (i * 7) % 12, 4 + (i * 5) % 14));
        keys.push_back({FontId::Latin, static_cast<std::uint32_t>(i), 16});
        const AtlasGlyph& g = atlas.insert(keys.back(), bitmaps.back());
        EXPECT_GT(atlas.generation(), lastGeneration);
        lastGeneration = atlas.generation();
        const auto dirty = atlas.dirtyRect(g.page);
        // Stops the test here when the insert left no dirty rectangle, because the lines below
        // dereference it.
        ASSERT_TRUE(dirty);
        EXPECT_LE(dirty->x, g.rect.x);
        EXPECT_LE(dirty->y, g.rect.y);
        EXPECT_GE(dirty->x + dirty->width, g.rect.x + g.rect.width);
        EXPECT_GE(dirty->y + dirty->height, g.rect.y + g.rect.height);
        // Clearing after every tenth insert covers both situations: a rectangle that starts anew,
        // as at i = 1, and one that already spans earlier glyphs.
        if (i % 10 == 0)
            for (int p = 0; p < atlas.pageCount(); ++p) atlas.clearDirty(p);
    }
    // The bitmaps hold about 10,700 pixels and a 64 by 64 page only 4,096, so even perfect packing
    // needs three pages.
    EXPECT_GT(atlas.pageCount(), 2);
    EXPECT_EQ(atlas.glyphCount(), bitmaps.size());

    for (std::size_t i = 0; i < keys.size(); ++i) {
        const AtlasGlyph* g = atlas.find(keys[i]);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->rect.width, bitmaps[i].width);
        EXPECT_EQ(g->left, bitmaps[i].left);
        // The left and top page edges keep one free pixel too, whereas a glyph may end exactly at
        // the right edge.
        EXPECT_GE(g->rect.x, 1);
        EXPECT_GE(g->rect.y, 1);
        EXPECT_LE(g->rect.x + g->rect.width, atlas.pageWidth());
        EXPECT_LE(g->rect.y + g->rect.height, atlas.pageHeight());
        EXPECT_LE(g->rect.y + g->rect.height + 1, atlas.rowsInUse(g->page)) << "the glyph and the gap below it are stored";
        EXPECT_TRUE(pixelsMatch(atlas, *g, bitmaps[i])) << "glyph " << i << " was overwritten";
        // A gap of one pixel to every other glyph of the page keeps filtering from bleeding.
        for (std::size_t j = 0; j < i; ++j) {
            // Not null here: the assertion above already passed for every smaller index.
            const AtlasGlyph* o = atlas.find(keys[j]);
            if (o->page != g->page) continue;
            // Being clear on one side is enough. With the other glyph at x = 1 and 5 wide, this
            // one has to start at x = 7 or later, leaving column 6 empty.
            const bool apart = g->rect.x >= o->rect.x + o->rect.width + 1 || o->rect.x >= g->rect.x + g->rect.width + 1 ||
                               g->rect.y >= o->rect.y + o->rect.height + 1 || o->rect.y >= g->rect.y + g->rect.height + 1;
            EXPECT_TRUE(apart) << "glyphs " << i << " and " << j << " touch";
        }
    }
}

// A page holds only the rows its shelves reach, however tall the page is.
TEST(GlyphAtlas, APageStoresOnlyTheRowsItsShelvesReach) {
    GlyphAtlas atlas(1024, 1024);
    const AtlasGlyph& a = atlas.insert({FontId::Latin, 1, 16}, patterned(1, 10, 12));
    // Taken as a number now, because the next insert may make the page grow.
    const int oneShelf = atlas.rowsInUse(a.page);
    EXPECT_GE(oneShelf, a.rect.y + a.rect.height + 1);
    EXPECT_LT(oneShelf, 32);
    const AtlasGlyph& b = atlas.insert({FontId::Latin, 2, 40}, patterned(2, 20, 30));
    // Reads the first reference after a second insert, so an insert has to leave references to
    // earlier entries valid.
    EXPECT_EQ(b.page, a.page);
    EXPECT_GE(atlas.rowsInUse(b.page), b.rect.y + b.rect.height + 1) << "a taller glyph opens a new shelf below";
    const AtlasGlyph a2 = *atlas.find({FontId::Latin, 1, 16});
    EXPECT_TRUE(pixelsMatch(atlas, a2, patterned(1, 10, 12))) << "growing the page kept the first glyph";
    // Both glyphs share one page, so page 7 does not exist; asking for it gives zero rows instead
    // of failing.
    EXPECT_EQ(atlas.rowsInUse(7), 0);
}

TEST(GlyphAtlas, InsertingAKnownKeyKeepsTheStoredGlyph) {
    GlyphAtlas atlas(64, 64);
    const GlyphKey key{FontId::Thai, 7, 20};
    // Copied by value, so that the comparison below is against the old placement and not the entry
    // against itself.
    const AtlasGlyph first = atlas.insert(key, patterned(1, 5, 5));
    const std::uint64_t generation = atlas.generation();
    // The 9 by 9 bitmap is ignored: the key decides, the rectangle stays that of the 5 by 5 one,
    // and the generation does not move because no pixel changed.
    const AtlasGlyph& again = atlas.insert(key, patterned(2, 9, 9));
    EXPECT_EQ(again.rect, first.rect);
    EXPECT_EQ(atlas.generation(), generation);
    // The same glyph at another size or from another face is another entry.
    EXPECT_EQ(atlas.find({FontId::Thai, 7, 21}), nullptr);
    EXPECT_EQ(atlas.find({FontId::Arabic, 7, 20}), nullptr);
}

TEST(GlyphAtlas, BlankAndOversizedGlyphsTakeNoSpace) {
    GlyphAtlas atlas(32, 32);
    const AtlasGlyph& blank = atlas.insert({FontId::Latin, 3, 16}, GlyphBitmap{});
    EXPECT_TRUE(blank.rect.empty());
    EXPECT_EQ(atlas.pageCount(), 0);

    Log::clearHistory();
    // 40 pixels are wider than the 32 pixel page although the height of 10 would fit. The caller
    // still gets an entry, with an empty rectangle, and one message is logged.
    const AtlasGlyph& huge = atlas.insert({FontId::Latin, 4, 400}, patterned(4, 40, 10));
    EXPECT_TRUE(huge.rect.empty());
    EXPECT_EQ(Log::countContaining("does not fit an atlas page"), 1u);
}

} // namespace
} // namespace gs
