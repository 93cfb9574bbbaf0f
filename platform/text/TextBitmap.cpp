/*
 * Draws laid-out glyph quads into an RGBA8 buffer on the CPU and can save that buffer as a PNG.
 * renderToBitmap sizes a bitmap from the layout, fills it with the background and draws the quads,
 * each holding both its target rectangle and its glyph's place in an atlas page. The layout must
 * be paired with the atlas that its page numbers and coordinates refer to. Pixels falling outside
 * the bitmap are skipped.
 */
#include "platform/text/TextBitmap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextLayout.h"

// The PNG writer is compiled into this file only (static functions), so it cannot clash with
// another library's copy.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace gs {

// Negative sizes become 0, which gives an empty buffer. The buffer's size is computed from the
// clamped members, so they must stay declared before rgba_.
TextBitmap::TextBitmap(int width, int height, TextColor background)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      rgba_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
    fill(background);
}

TextColor TextBitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::uint8_t* p =
        &rgba_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void TextBitmap::fill(TextColor c) {
    for (std::size_t i = 0; i < rgba_.size(); i += 4) {
        rgba_[i] = c.r;
        rgba_[i + 1] = c.g;
        rgba_[i + 2] = c.b;
        rgba_[i + 3] = c.a;
    }
}

void TextBitmap::draw(const TextLayout& layout, const GlyphAtlas& atlas, int x, int y) {
    const int pw = atlas.pageWidth(), ph = atlas.pageHeight();
    for (const TextQuad& q : layout.quads) {
        const std::uint8_t* page = atlas.pixels(q.page);
        if (!page) continue;
        // u0 was made by dividing a whole texel position by the page width, so multiplying back
        // and rounding recovers it; truncating could land one texel short.
        const int ax = static_cast<int>(std::lround(q.u0 * static_cast<float>(pw)));
        const int ay = static_cast<int>(std::lround(q.v0 * static_cast<float>(ph)));
        const int w = static_cast<int>(q.x1 - q.x0), h = static_cast<int>(q.y1 - q.y0);
        const int dx = x + static_cast<int>(q.x0), dy = y + static_cast<int>(q.y0);
        for (int row = 0; row < h; ++row) {
            const int ty = dy + row;
            if (ty < 0 || ty >= height_) continue;
            for (int col = 0; col < w; ++col) {
                const int tx = dx + col;
                if (tx < 0 || tx >= width_) continue;
                const unsigned coverage =
                    page[static_cast<std::size_t>(ay + row) * static_cast<std::size_t>(pw) + static_cast<std::size_t>(ax + col)];
                // Glyph coverage scales the colour's alpha, rounded to nearest: coverage 255 with
                // alpha 128 gives (32640 + 127) / 255 = 128.
                const unsigned sa = (coverage * q.color.a + 127) / 255;
                if (sa == 0) continue;
                std::uint8_t* d =
                    &rgba_[(static_cast<std::size_t>(ty) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(tx)) * 4];
                // Source over, straight alpha.
                const unsigned da = d[3];
                const unsigned outA = sa + (da * (255 - sa) + 127) / 255;
                if (outA == 0) continue;
                const std::uint8_t src[3] = {q.color.r, q.color.g, q.color.b};
                for (int k = 0; k < 3; ++k) {
                    // The colours are weighted by both alphas, then divided by the resulting
                    // alpha. White at sa 128 over opaque black: num = 8323200, outA = 255, and
                    // each channel becomes 128.
                    const unsigned num = src[k] * sa * 255 + d[k] * da * (255 - sa);
                    d[k] = static_cast<std::uint8_t>((num + outA * 255 / 2) / (outA * 255));
                }
                d[3] = static_cast<std::uint8_t>(outA);
            }
        }
    }
}

bool TextBitmap::writePng(const std::filesystem::path& path) const {
    if (width_ == 0 || height_ == 0) return false;
    if (!stbi_write_png(path.c_str(), width_, height_, 4, rgba_.data(), width_ * 4)) {
        Log::error("text", "cannot write " + path.string());
        return false;
    }
    return true;
}

TextBitmap renderToBitmap(const TextLayout& layout, const GlyphAtlas& atlas, TextColor background) {
    // Text that overflows the box to the right or below enlarges the picture; parts at negative
    // coordinates are cut off by draw. Sizes round up, so 100.25 becomes 101.
    const int w = static_cast<int>(std::ceil(std::max(layout.boxWidth, layout.left + layout.width)));
    const int h = static_cast<int>(std::ceil(std::max(layout.boxHeight, layout.top + layout.height)));
    TextBitmap bitmap(w, h, background);
    bitmap.draw(layout, atlas);
    return bitmap;
}

} // namespace gs
