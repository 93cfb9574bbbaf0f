/*
 * Fills an RGBA buffer with a gradient and has stb_image_write encode it piece by piece into a
 * string.
 */
#include "TestPictures.h"

#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace gs::test {
namespace {

std::vector<unsigned char> pixels(int w, int h) {
    std::vector<unsigned char> p(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* px = &p[(std::size_t(y) * w + x) * 4];
            // The cast keeps the low byte, so red wraps from x = 26 on: 260 becomes 4.
            px[0] = static_cast<unsigned char>(x * 10);
            px[1] = static_cast<unsigned char>(y * 10);
            px[2] = 200;
            px[3] = static_cast<unsigned char>(255 - x);
        }
    return p;
}

// The encoder may call this several times for one picture, so each piece is added to the end; size
// is passed because the data can hold zero bytes.
void append(void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); }

} // namespace

std::string makePng(int w, int h) {
    std::string out;
    auto p = pixels(w, h);
    stbi_write_png_to_func(append, &out, w, h, 4, p.data(), w * 4);
    return out;
}

std::string makeJpeg(int w, int h) {
    std::string out;
    auto p = pixels(w, h);
    // JPEG has no alpha, so the fourth channel is dropped, and colours come back only close to
    // those put in.
    stbi_write_jpg_to_func(append, &out, w, h, 4, p.data(), 95);
    return out;
}

} // namespace gs::test
