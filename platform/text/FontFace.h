#pragma once
// One face of a font file: HarfBuzz shapes with it, FreeType rasterises its glyphs. Both read
// the same memory-mapped file, which the faces of a collection share.
//
// Shaping uses HarfBuzz's own (unhinted) metrics at the pixel size; rasterising uses FreeType's
// light hinting, which leaves horizontal metrics alone, so advances and bitmaps agree.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/FontId.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;

namespace gs {

struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0;                    // pixels from the pen origin to the bitmap's left column
    int top = 0;                     // pixels from the baseline up to the bitmap's upper row
    std::vector<std::uint8_t> alpha; // width * height coverage values, rows top to bottom
};

class FontFace {
public:
    // Null (and a logged error) when FreeType or HarfBuzz cannot read the face.
    static std::unique_ptr<FontFace> open(FT_LibraryRec_* library, hb_blob_t* file, unsigned index, FontId id, std::string name);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    FontId id() const { return id_; }
    const std::string& name() const { return name_; }

    bool hasGlyph(char32_t codepoint) const;

    // A HarfBuzz font scaled so that positions come out in 1/64 pixel at this pixel size.
    hb_font_t* shapingFont(int pixelSize);

    // Ascender (positive) and descender (negative) in 1/64 pixel.
    void verticalMetrics(int pixelSize, std::int32_t& ascender, std::int32_t& descender);

    bool rasterize(std::uint32_t glyph, int pixelSize, GlyphBitmap& out);

private:
    FontFace() = default;

    FontId id_ = FontId::Placeholder;
    std::string name_;
    hb_face_t* hbFace_ = nullptr;
    hb_font_t* hbUnscaled_ = nullptr;
    std::map<int, hb_font_t*> hbBySize_;
    FT_FaceRec_* ftFace_ = nullptr;
    int ftPixelSize_ = 0;
};

} // namespace gs
