// graveshift-devpictures DIR
//
// Writes the placeholder pictures that the development server's documents name: menu ad, exit
// ads, more-games panels, small icons, native tiles and the level-complete ad. Each is a
// gradient with a border and its name in large letters, so it is obvious on screen which
// picture arrived where.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

struct Rgb {
    float r, g, b;
};

// RGBA pixels, four bytes each, stored row by row from the top. Filling with 255 makes a new
// canvas opaque white.
struct Canvas {
    int w, h;
    std::vector<unsigned char> px;
    Canvas(int w_, int h_) : w(w_), h(h_), px(std::size_t(w_) * h_ * 4, 255) {}
    void set(int x, int y, Rgb c) {
        // Points outside are dropped, so callers may pass shapes that run over the edge.
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        unsigned char* p = &px[(std::size_t(y) * w + x) * 4];
        // Only the upper end is capped, so channels must not be negative. For example, 0.55 gives
        // 140.25, stored as 140.
        p[0] = (unsigned char)std::lround(std::fmin(1.f, c.r) * 255);
        p[1] = (unsigned char)std::lround(std::fmin(1.f, c.g) * 255);
        p[2] = (unsigned char)std::lround(std::fmin(1.f, c.b) * 255);
        p[3] = 255;
    }
};

void draw(const std::filesystem::path& file, int w, int h, Rgb top, Rgb bottom, const std::string& label) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        // Dividing by h - 1 makes the last row exactly the bottom colour, so h must be at least 2.
        // With h = 256, row 51 gives t = 0.2.
        const float t = float(y) / float(h - 1);
        const Rgb col{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t};
        for (int x = 0; x < w; ++x) c.set(x, y, col);
    }
    // The border scales with width: 512 gives 8 pixels, 128 gives 2, and anything narrower stays
    // at 2.
    const int border = std::max(2, w / 64);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < border || y < border || x >= w - border || y >= h - border) c.set(x, y, {1, 1, 1});

    // stb_easy_font gives quads of a small bitmap font; scale them to fill most of the width.
    std::vector<char> text(label.begin(), label.end());
    // The font functions read a mutable, zero-terminated string, and the characters copied from
    // the label carry no terminator.
    text.push_back('\0');
    // Room for 1000 quads of 64 bytes. Being static, the buffer stays off the stack but is shared,
    // so calls must not overlap.
    static float quads[4 * 4 * 1000];
    const int n = stb_easy_font_print(0, 0, text.data(), nullptr, quads, sizeof quads);
    const float textW = float(stb_easy_font_width(text.data()));
    const float textH = 7.0f;
    // The smaller ratio wins, so the text exceeds neither 80% of the width nor half the height. At
    // h = 256 the height allows at most 128 / 7, about 18.3.
    const float scale = std::fmin((w * 0.8f) / textW, (h * 0.5f) / textH);
    const float ox = (w - textW * scale) / 2, oy = (h - textH * scale) / 2;
    for (int q = 0; q < n; ++q) {
        const float* v = &quads[q * 16]; // 4 vertices of x, y, z, colour
        // Vertices 0 and 2 are opposite corners of the quad; with four floats per vertex, the
        // second starts at index 8.
        const int x0 = int(ox + v[0] * scale), y0 = int(oy + v[1] * scale);
        const int x1 = int(ox + v[8] * scale), y1 = int(oy + v[9] * scale);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) c.set(x, y, {1, 1, 1});
    }
    // Rows are already top-down, as PNG expects, and tightly packed, hence the stride of w * 4
    // bytes.
    if (!stbi_write_png(file.c_str(), w, h, 4, c.px.data(), w * 4)) std::fprintf(stderr, "cannot write %s\n", file.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: graveshift-devpictures DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // The PNG writer does not create folders, so this must come before the first draw.
    std::filesystem::create_directories(dir);
    const Rgb red{0.55f, 0.05f, 0.05f}, dark{0.08f, 0.08f, 0.1f}, green{0.1f, 0.4f, 0.15f}, blue{0.1f, 0.2f, 0.5f},
        amber{0.6f, 0.4f, 0.05f};
    draw(dir / "menuad.png", 512, 512, red, dark, "MENU AD");
    for (int i = 1; i <= 4; ++i)
        draw(dir / ("exitad" + std::to_string(i) + ".png"), 256, 256, blue, dark, "EXIT " + std::to_string(i));
    for (int i = 1; i <= 4; ++i)
        draw(dir / ("moregames" + std::to_string(i) + ".png"), 512, 256, green, dark, "GAME " + std::to_string(i));
    for (int i = 1; i <= 4; ++i)
        draw(dir / ("icon" + std::to_string(i) + ".png"), 128, 128, amber, dark, "ICON" + std::to_string(i));
    for (int i = 1; i <= 3; ++i)
        draw(dir / ("native" + std::to_string(i) + ".png"), 256, 128, blue, red, "TILE " + std::to_string(i));
    draw(dir / "lcad.png", 512, 256, red, amber, "LEVEL AD");
    return 0;
}
