/*
 * Reads one font face through two libraries over the same bytes and answers coverage, metric and
 * bitmap queries from the pair. open() sets up HarfBuzz first, since its reference to the blob
 * keeps the bytes alive for FreeType. Shaping and metrics share a cache of scaled HarfBuzz fonts,
 * while rasterize() works on the single FreeType face and its remembered size. The FreeType
 * library passed to open() must outlive the face.
 */
#include "platform/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <cstring>

#include "platform/core/Log.h"

namespace gs {

std::unique_ptr<FontFace> FontFace::open(FT_LibraryRec_* library, hb_blob_t* file, unsigned index, FontId id, std::string name) {
    std::unique_ptr<FontFace> face(new FontFace());
    face->id_ = id;
    face->name_ = std::move(name);

    // hb_face keeps the blob (and so the mapped bytes FreeType reads) alive.
    face->hbFace_ = hb_face_create(file, index);
    // hb_face_create gives an empty face instead of null for unreadable data, so a glyph count of
    // zero is the failure test.
    if (hb_face_get_glyph_count(face->hbFace_) == 0) {
        Log::error("text", "cannot read font face " + face->name_ + " #" + std::to_string(index));
        return nullptr;
    }
    face->hbUnscaled_ = hb_font_create(face->hbFace_);

    unsigned int length = 0;
    const char* data = hb_blob_get_data(file, &length);
    FT_Face ft = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data), static_cast<FT_Long>(length),
                           static_cast<FT_Long>(index), &ft) != 0) {
        Log::error("text", "FreeType cannot read font face " + face->name_ + " #" + std::to_string(index));
        return nullptr;
    }
    face->ftFace_ = ft;
    return face;
}

FontFace::~FontFace() {
    // FreeType still refers to the blob's bytes, so its face closes before hbFace_ drops its
    // reference to them.
    if (ftFace_) FT_Done_Face(ftFace_);
    for (auto& [size, font] : hbBySize_) hb_font_destroy(font);
    if (hbUnscaled_) hb_font_destroy(hbUnscaled_);
    if (hbFace_) hb_face_destroy(hbFace_);
}

bool FontFace::hasGlyph(char32_t codepoint) const {
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the font's missing-glyph shape, so a mapping to it counts as not covered.
    return hb_font_get_nominal_glyph(hbUnscaled_, codepoint, &glyph) && glyph != 0;
}

hb_font_t* FontFace::shapingFont(int pixelSize) {
    auto it = hbBySize_.find(pixelSize);
    if (it != hbBySize_.end()) return it->second;
    hb_font_t* font = hb_font_create_sub_font(hbUnscaled_);
    // At 20 pixels the scale is 1280, so an advance of half an em comes out as 640, or 10 pixels.
    // The face owns the cached font; callers must not destroy it.
    hb_font_set_scale(font, pixelSize * 64, pixelSize * 64);
    hbBySize_.emplace(pixelSize, font);
    return font;
}

void FontFace::verticalMetrics(int pixelSize, std::int32_t& ascender, std::int32_t& descender) {
    hb_font_extents_t extents{};
    hb_font_get_h_extents(shapingFont(pixelSize), &extents);
    ascender = extents.ascender;
    descender = extents.descender;
}

bool FontFace::rasterize(std::uint32_t glyph, int pixelSize, GlyphBitmap& out) {
    out = GlyphBitmap{};
    if (ftPixelSize_ != pixelSize) {
        if (FT_Set_Pixel_Sizes(ftFace_, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        ftPixelSize_ = pixelSize;
    }
    if (FT_Load_Glyph(ftFace_, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = ftFace_->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.alpha.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int row = 0; row < out.height; ++row) {
        // FreeType's rows lie pitch bytes apart, the output's width bytes: with pitch 12 and width
        // 10, row 2 goes from byte 24 to byte 20.
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::memcpy(out.alpha.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(out.width), src,
                    static_cast<std::size_t>(out.width));
    }
    return true;
}

} // namespace gs
