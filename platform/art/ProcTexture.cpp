/*
 * Paints the surface textures in code and packs them as 8-bit RGBA images. Canvas holds float
 * colours per texel; a generator usually fills it through each() from tiling noise, draws discs,
 * lines or polygons over that, then calls texture(), which clamps and rounds into a Texture2D.
 * Later drawing covers earlier drawing, so the order of calls is part of the picture. Variation
 * comes from the stateless hash behind noise() and fbm(), and from a seeded Rng whose draws depend
 * on their order. foldEmission() works on finished textures instead, moving a light map into the
 * alpha of the main one.
 */
#include "platform/art/ProcTexture.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "platform/art/MeshBuilder.h"
#include "platform/render/Texture2D.h"

namespace gs::art {

Canvas::Canvas(int w, int h, const glm::vec4& fill) : w_(w), h_(h), px_(size_t(w * h), fill) {}

// Passes the texel by reference, so the callback can read what is there and overwrite it. u and v
// are x / width and y / height, so they start at 0 and stop one texel short of 1; noise scaled by
// its own period therefore meets itself at the next repeat.
void Canvas::each(const std::function<void(int, int, float, float, glm::vec4&)>& fn) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) fn(x, y, float(x) / float(w_), float(y) / float(h_), px_[size_t(y * w_ + x)]);
}

// x1 and y1 are excluded. The blend weight is alpha times c.a, and mix() moves the texel's alpha
// towards c.a as well, unlike disc(), which keeps the higher alpha.
void Canvas::rect(int x0, int y0, int x1, int y1, const glm::vec4& c, float alpha) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            glm::vec4& p = at(x, y);
            p = mix(p, c, alpha * c.a);
        }
}

// Coverage falls from 1 to 0 across a band `soft` wide centred on the radius, so `soft` must be
// above 0. With r = 3 and soft = 1, a texel centre at distance 2.5 gets 1, at 3 gets 0.5 and at
// 3.5 gets 0. Coordinates are not clipped to the canvas here but go straight to at().
void Canvas::disc(float cx, float cy, float r, const glm::vec4& c, float soft) {
    int x0 = int(std::floor(cx - r - soft)), x1 = int(std::ceil(cx + r + soft));
    int y0 = int(std::floor(cy - r - soft)), y1 = int(std::ceil(cy + r + soft));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
            float a = std::clamp((r - d) / soft + 0.5f, 0.0f, 1.0f) * c.a;
            if (a <= 0) continue;
            glm::vec4& p = at(x, y);
            // Colour is blended but alpha only ever rises: an opaque canvas stays opaque, and a
            // transparent one takes the shape's coverage as its alpha.
            p = glm::vec4(glm::mix(glm::vec3(p), glm::vec3(c), a), std::max(p.a, a));
        }
}

void Canvas::roundedRect(float x0, float y0, float x1, float y1, float r, const glm::vec4& c, float soft) {
    // The soft edge reaches soft / 2 beyond the outline, which the margin of 2 texels leaves room
    // for.
    for (int y = int(y0) - 2; y <= int(y1) + 2; ++y)
        for (int x = int(x0) - 2; x <= int(x1) + 2; ++x) {
            if (x < 0 || y < 0 || x >= w_ || y >= h_) continue;
            float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // qx and qy measure how far the point lies outside the rectangle shrunk by r. Along a
            // straight side one of them is 0, and only near a corner do both count, which rounds
            // it. In the middle d is -r, so r must be at least soft / 2 for the inside to reach
            // full coverage.
            float qx = std::max(std::max(x0 + r - px, px - (x1 - r)), 0.0f);
            float qy = std::max(std::max(y0 + r - py, py - (y1 - r)), 0.0f);
            float d = std::hypot(qx, qy) - r;
            float a = std::clamp(-d / soft + 0.5f, 0.0f, 1.0f) * c.a;
            if (a <= 0) continue;
            glm::vec4& p = at(x, y);
            p = glm::vec4(glm::mix(glm::vec3(p), glm::vec3(c), a), std::max(p.a, a));
        }
}

void Canvas::line(glm::vec2 a, glm::vec2 b, float width, const glm::vec4& c) {
    float len = glm::length(b - a);
    // Stamps discs about half a texel apart: a length of 10 gives 20 steps and 21 discs. The
    // minimum of 1 avoids dividing by zero when a equals b. The discs overlap, so a translucent
    // colour builds up to more than its own alpha along the line.
    int steps = std::max(1, int(len * 2));
    for (int i = 0; i <= steps; ++i) {
        glm::vec2 p = a + (b - a) * (float(i) / float(steps));
        disc(p.x, p.y, width * 0.5f, c, 1.0f);
    }
}

// Even-odd scanline fill, so concave outlines work and the winding does not matter. Fewer than
// three points draw nothing, and parts outside the canvas are clipped.
void Canvas::polygon(const std::vector<glm::vec2>& pts, const glm::vec4& c) {
    if (pts.size() < 3) return;
    float ylo = 1e9f, yhi = -1e9f;
    for (auto& p : pts) ylo = std::min(ylo, p.y), yhi = std::max(yhi, p.y);
    // 4x vertical supersampling for soft edges.
    for (int y = std::max(0, int(ylo)); y <= std::min(h_ - 1, int(yhi)); ++y) {
        std::vector<float> cover(size_t(w_), 0.0f);
        for (int sub = 0; sub < 4; ++sub) {
            float sy = float(y) + (float(sub) + 0.5f) / 4.0f;
            std::vector<float> xs;
            for (size_t i = 0; i < pts.size(); ++i) {
                glm::vec2 p = pts[i], q = pts[(i + 1) % pts.size()];
                // Each edge includes its lower end and excludes its upper one. A vertex lying
                // exactly on the sample row is thus not counted twice, crossings come in pairs,
                // and horizontal edges never reach the division by q.y - p.y.
                if ((p.y <= sy && q.y > sy) || (q.y <= sy && p.y > sy))
                    xs.push_back(p.x + (sy - p.y) / (q.y - p.y) * (q.x - p.x));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); i += 2)
                for (int x = std::max(0, int(xs[i])); x <= std::min(w_ - 1, int(xs[i + 1])); ++x) {
                    // Horizontal coverage is exact rather than sampled. A span from 2.5 to 4 adds
                    // 0.5 / 4 to texel 2 and 1 / 4 to texel 3; texel 4 is visited too but has no
                    // width, so the test below drops it.
                    float l = std::max(xs[i], float(x)), r = std::min(xs[i + 1], float(x + 1));
                    if (r > l) cover[size_t(x)] += (r - l) / 4.0f;
                }
        }
        for (int x = 0; x < w_; ++x)
            if (cover[size_t(x)] > 0) {
                float a = std::min(1.0f, cover[size_t(x)]) * c.a;
                glm::vec4& p = at(x, y);
                p = glm::vec4(glm::mix(glm::vec3(p), glm::vec3(c), a), std::max(p.a, a));
            }
    }
}

std::shared_ptr<Texture2D> Canvas::texture(const std::string& name, bool mipmaps, bool clamp) const {
    auto t = std::make_shared<Texture2D>(w_, h_, name);
    auto& px = t->mutablePixels();
    for (size_t i = 0; i < px_.size(); ++i) {
        // Generators scale colours by factors that can pass 1, and converting an out-of-range
        // float to a byte would be undefined, so the clamp must come first. Adding 0.5 then rounds
        // to nearest: 0.5 becomes 128. Rows keep their order, so canvas and texture share the same
        // index.
        glm::vec4 c = glm::clamp(px_[i], 0.0f, 1.0f);
        px[i * 4 + 0] = std::uint8_t(c.r * 255.0f + 0.5f);
        px[i * 4 + 1] = std::uint8_t(c.g * 255.0f + 0.5f);
        px[i * 4 + 2] = std::uint8_t(c.b * 255.0f + 0.5f);
        px[i * 4 + 3] = std::uint8_t(c.a * 255.0f + 0.5f);
    }
    t->mipmaps = mipmaps;
    t->wrapMode = clamp ? TextureWrapMode::Clamp : TextureWrapMode::Repeat;
    // Mipmapped art reads the nearest mip level, bilinearly: half the texels of a trilinear read
    // (the texture reads are most of a frame's cost in software and on small GPUs), and the
    // generated surfaces are soft enough that the step between levels does not show.
    t->filterMode = FilterMode::Bilinear;
    t->Apply();
    return t;
}

// Tries to express the light map as one colour times a scale stored in main's alpha. A map without
// any light gives None, even when the alpha is in use. Differing sizes, an alpha that is not free
// or a second hue return the fold as constructed, with main untouched.
EmissionFold ProcTexture::foldEmission(Texture2D& main, const Texture2D& illum, bool alphaFree) {
    EmissionFold fold;
    if (main.width() != illum.width() || main.height() != illum.height()) return fold;
    const std::vector<std::uint8_t>& il = illum.pixels();
    const std::size_t n = il.size() / 4;
    // The light of each texel, as the shader adds it: colour times alpha.
    std::vector<glm::vec3> light(n);
    std::size_t brightest = 0;
    float most = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float a = float(il[i * 4 + 3]) / 255.0f;
        light[i] = glm::vec3(il[i * 4], il[i * 4 + 1], il[i * 4 + 2]) / 255.0f * a;
        // Brightness is the largest channel. The winner becomes the reference colour, and its
        // being above 0 is what makes the division by cc below valid.
        const float m = std::max({light[i].r, light[i].g, light[i].b});
        if (m > most) {
            most = m;
            brightest = i;
        }
    }
    if (most <= 0.0f) {
        fold.kind = EmissionFold::None;
        return fold;
    }
    if (!alphaFree) return fold;
    // Every texel must be a scale of the brightest one's colour, to within the rounding of
    // the map's own bytes; the scale is then at most 1 and fits the alpha.
    const glm::vec3 c = light[brightest];
    const float cc = glm::dot(c, c);
    constexpr float kTolerance = 1.5f / 255.0f;
    std::vector<std::uint8_t> alpha(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Projects the texel onto the reference colour. With c = (0.8, 0.4, 0), a texel (0.4, 0.2,
        // 0) gives k = 0.4 / 0.8 = 0.5 and no remainder, so alpha 128. A texel (0.4, 0.4, 0) gives
        // k = 0.6 and is 0.16 off in green, which ends the fold.
        const float k = std::clamp(glm::dot(light[i], c) / cc, 0.0f, 1.0f);
        const glm::vec3 off = glm::abs(light[i] - k * c);
        if (std::max({off.r, off.g, off.b}) > kTolerance) return fold;
        alpha[i] = std::uint8_t(k * 255.0f + 0.5f);
    }
    // Written only after every texel has passed, so a failed fold never leaves main with half its
    // alpha replaced.
    std::vector<std::uint8_t>& out = main.mutablePixels();
    for (std::size_t i = 0; i < n; ++i) out[i * 4 + 3] = alpha[i];
    main.Apply();
    fold.kind = EmissionFold::MainAlpha;
    fold.color = c;
    return fold;
}

namespace {
// Hashes a grid point to a value from 0 to 1, both included. The arithmetic is unsigned so that
// overflow wraps in a defined way, and the 24 bits kept fit a float exactly.
float lattice(int x, int y, std::uint32_t seed) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}
// The slope is 0 at both ends, which hides the grid lines where neighbouring noise cells meet.
float smooth(float t) { return t * t * (3 - 2 * t); }
} // namespace

// Blends the hashed values of the four surrounding grid points. To tile along an axis, the
// coordinate must cover a whole number of periods across the texture; the one period serves both
// axes and must be above 0.
float noise(float x, float y, int period, std::uint32_t seed) {
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = smooth(x - float(xi)), fy = smooth(y - float(yi));
    // The second modulo handles negative cells, for which % gives a negative result: with period
    // 8, -1 becomes 7 and 8 becomes 0.
    auto w = [&](int v) { return ((v % period) + period) % period; };
    float a = lattice(w(xi), w(yi), seed), b = lattice(w(xi + 1), w(yi), seed);
    float c = lattice(w(xi), w(yi + 1), seed), d = lattice(w(xi + 1), w(yi + 1), seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Adds octaves of doubled frequency and halved strength. The period doubles with the frequency, so
// each octave still repeats at the same place, and the seed changes so that octaves do not echo
// each other. Dividing by the summed weights (0.875 for three octaves) keeps the result between 0
// and 1; octaves must be at least 1.
float fbm(float x, float y, int period, int octaves, std::uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += noise(x, y, period, seed + std::uint32_t(o) * 101u) * amp;
        norm += amp;
        x *= 2;
        y *= 2;
        period *= 2;
        amp *= 0.5f;
    }
    return sum / norm;
}

// The clamp on t lets callers pass raw threshold expressions such as (rust - 0.6f) * 3.0f without
// limiting them first.
glm::vec4 mix(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
glm::vec4 rgb(float r, float g, float b, float a) { return {r, g, b, a}; }
// Reads 0xRRGGBB and ignores higher bits; alpha is 1. 0xFF8000 gives about (1, 0.5, 0).
glm::vec4 hex(std::uint32_t v) {
    return {float((v >> 16) & 255) / 255.0f, float((v >> 8) & 255) / 255.0f, float(v & 255) / 255.0f, 1.0f};
}

std::shared_ptr<Texture2D> ProcTexture::grime(const std::string& name, std::uint32_t seed, int wounds, float blood) {
    const int N = 256;
    Canvas c(N, N);
    c.each([&](int, int, float u, float v, glm::vec4& p) {
        float n = fbm(u * 8, v * 8, 8, 4, seed);
        float spots = fbm(u * 4, v * 4, 4, 3, seed + 7);
        float k = 0.72f + 0.34f * n;
        p = glm::vec4(k, k, k * 0.97f, 1);
        if (spots > 0.62f) p *= glm::vec4(0.8f, 0.78f, 0.72f, 1); // dirt patches
        // veins
        float vein = std::abs(noise(u * 24, v * 24, 24, seed + 3) - 0.5f);
        // Noise close to its middle value forms thin winding contours, which is how veins, cracks
        // and creases are drawn in several of these generators.
        if (vein < 0.025f) p *= glm::vec4(0.75f, 0.72f, 0.85f, 1);
    });
    Rng r(seed);
    // blood splatter: clusters of drops and runs going down (v decreasing)
    int clusters = int(4 + blood * 10);
    for (int i = 0; i < clusters; ++i) {
        float cx = r.range(0.0f, float(N)), cy = r.range(0.0f, float(N));
        glm::vec4 col = mix(rgb(0.42f, 0.03f, 0.02f), rgb(0.22f, 0.02f, 0.01f), r.value());
        int drops = r.range(4, 14);
        for (int d = 0; d < drops; ++d) {
            float dx = cx + r.range(-18.0f, 18.0f), dy = cy + r.range(-18.0f, 18.0f);
            float rad = r.range(1.5f, 7.0f) * (0.6f + blood);
            c.disc(dx, dy, rad, col);
            if (r.value() < 0.5f) {
                float run = r.range(8.0f, 40.0f);
                c.line({dx, dy}, {dx + r.range(-2.0f, 2.0f), dy - run}, rad * 0.6f, col);
            }
        }
    }
    for (int i = 0; i < wounds; ++i) {
        // A torn gash: an irregular smear of raw flesh along a random direction, a dark core,
        // bruising around it.
        float cx = r.range(0.0f, float(N)), cy = r.range(0.0f, float(N));
        float ang = r.range(0.0f, 6.2831853f), len = r.range(10.0f, 26.0f);
        glm::vec2 dir{std::cos(ang), std::sin(ang)};
        // The bruise goes down first, at low alpha, so that it only tints the surface and the gash
        // covers it.
        c.disc(cx, cy, len * 0.8f, rgb(0.55f, 0.4f, 0.45f, 0.35f), 8.0f);
        for (int k = 0; k < 9; ++k) {
            float t = (float(k) / 8.0f - 0.5f) * len;
            // Tapers the gash: the factor is 1 in the middle, where t is 0, and 0.5 at both ends,
            // where t is half of len.
            float w = (1.0f - std::abs(t) / len) * r.range(3.0f, 6.0f);
            glm::vec2 p = glm::vec2(cx, cy) + dir * t + glm::vec2(-dir.y, dir.x) * r.range(-2.0f, 2.0f);
            c.disc(p.x, p.y, w + 1.5f, rgb(0.5f, 0.12f, 0.1f), 1.5f);
            c.disc(p.x, p.y, w * 0.55f, rgb(0.22f, 0.01f, 0.01f), 1.0f);
        }
    }
    return c.texture(name);
}

std::shared_ptr<Texture2D> ProcTexture::asphalt(const std::string& name) {
    Canvas c(256, 256);
    c.each([](int, int, float u, float v, glm::vec4& p) {
        float n = fbm(u * 16, v * 16, 16, 4, 11);
        float g = noise(u * 128, v * 128, 128, 12);
        float k = 0.16f + 0.08f * n + 0.06f * g;
        p = rgb(k, k, k * 1.05f);
        float crack = std::abs(fbm(u * 6, v * 6, 6, 3, 13) - 0.5f);
        // The factor is 0.6 in the middle of the crack and returns to 1 at the edge of the band,
        // so the crack fades out without a step.
        if (crack < 0.004f) p *= 0.6f + 0.4f * crack / 0.004f;
        float patch = fbm(u * 3, v * 3, 3, 3, 14);
        // Darkening starts at 0 on the threshold, so patches have no hard rim: a value of 0.7
        // darkens by 15%, and 25% is the limit.
        if (patch > 0.6f) p *= 1.0f - std::min(0.25f, (patch - 0.6f) * 1.5f); // patched, darker tar
    });
    return c.texture(name);
}

std::shared_ptr<Texture2D> ProcTexture::sidewalk(const std::string& name) {
    Canvas c(256, 256);
    c.each([](int x, int y, float u, float v, glm::vec4& p) {
        float n = fbm(u * 12, v * 12, 12, 4, 21);
        float k = 0.42f + 0.16f * n;
        p = rgb(k, k * 0.98f, k * 0.94f);
        // Slabs are 64 texels wide with joints of 2 texels on their low sides. 256 is a multiple
        // of 64, so the grid continues across repeats.
        int tx = x % 64, ty = y % 64;
        if (tx < 2 || ty < 2) p *= 0.55f;
        if (fbm(u * 5, v * 5, 5, 2, 22) > 0.7f) p *= 0.8f;
    });
    return c.texture(name);
}

// Makes the wall and its light map together at the same size, so texels correspond and
// foldEmission() can compare them. Both references are replaced at the end. Style 0 has bricks and
// style 2 panels; style 1 has a plain wall, and other values get the grey of style 2 without its
// joints.
void ProcTexture::facade(const std::string& name, std::uint32_t seed, int style, std::shared_ptr<Texture2D>& main,
                         std::shared_ptr<Texture2D>& illum) {
    // One tile = 2 windows wide, 1 storey high (the mesh repeats it per storey).
    const int W = 256, H = 128;
    glm::vec4 wall = style == 0 ? rgb(0.45f, 0.22f, 0.16f) : style == 1 ? rgb(0.52f, 0.5f, 0.46f) : rgb(0.32f, 0.34f, 0.36f);
    Canvas m(W, H), il(W, H, {0, 0, 0, 1});
    m.each([&](int x, int y, float u, float v, glm::vec4& p) {
        float n = fbm(u * 8, v * 4, 8, 4, seed);
        p = wall * (0.8f + 0.35f * n);
        p.a = 1;
        if (style == 0) { // bricks
            int row = y / 8;
            // Shifts every other row by half of a 24-texel brick. The same shifted x chooses both
            // the mortar and the brick index, so the shade taken from lattice() changes exactly at
            // the joints.
            int off = (row % 2) * 12;
            if (y % 8 == 0 || (x + off) % 24 == 0)
                p = rgb(0.3f, 0.28f, 0.26f) * (0.9f + 0.2f * n);
            else
                p *= 0.9f + 0.2f * lattice((x + off) / 24, row, seed);
        } else if (style == 2) { // concrete panels
            if (x % 128 < 2 || y % 64 < 2) p *= 0.6f;
        }
        if (y < 6) p *= 0.7f; // ledge shadow
        // Scaling a whole vec4 scales alpha too, so it is set back to 1 once the shading is done.
        p.a = 1;
    });
    Rng r(seed);
    for (int i = 0; i < 2; ++i) {
        int x0 = 32 + i * 128, x1 = x0 + 64, y0 = 28, y1 = 104;
        m.rect(x0 - 5, y0 - 6, x1 + 5, y0, rgb(0.55f, 0.53f, 0.5f));  // sill
        m.rect(x0 - 3, y1, x1 + 3, y1 + 5, rgb(0.38f, 0.36f, 0.34f)); // lintel
        // A window is lit with chance 0.4, boarded up with 0.6 * 0.3 = 0.18, and dark glass
        // otherwise. A lit window skips the second draw, so the outcome of the first window shifts
        // the random numbers the second one gets.
        bool lit = r.value() < 0.4f;
        bool broken = !lit && r.value() < 0.3f;
        glm::vec4 warm = r.value() < 0.7f ? rgb(1.0f, 0.78f, 0.42f) : rgb(0.7f, 0.85f, 1.0f);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                float fy = float(y - y0) / float(y1 - y0);
                // x1 and y1 are excluded, hence <= on the far sides: both sides of the frame come
                // out 4 texels wide. The last two tests add the upright bar and a crossbar
                // slightly above the middle.
                bool frame = (x - x0) < 4 || (x1 - x) <= 4 || (y - y0) < 4 || (y1 - y) <= 4 || std::abs(x - (x0 + x1) / 2) < 2 ||
                             std::abs(y - (y0 + y1) / 2 - 6) < 2;
                if (frame) {
                    m.at(x, y) = rgb(0.2f, 0.19f, 0.18f);
                    continue;
                }
                if (lit) {
                    float curtain = (fy > 0.55f && (x - x0) < 18) ? 0.5f : 1.0f;
                    m.at(x, y) = warm * 0.6f;
                    // Only the strength varies within a window, never the hue. Lit windows of one
                    // tint therefore fold into a single colour, while one warm and one bluish
                    // window do not.
                    il.at(x, y) = warm * (0.75f + 0.25f * fy) * curtain;
                    il.at(x, y).a = 1;
                } else if (broken) {
                    // boarded up: two dark planks across a black hole
                    int bx = x - x0, by = y - y0;
                    // Two bands with slopes of +3/4 and -3/4 cross near (35, 36), about the middle
                    // of the 64 by 76 opening.
                    bool plank = std::abs(by - bx * 3 / 4 - 10) < 6 || std::abs(by + bx * 3 / 4 - 62) < 6;
                    // The period of 1000 is larger than any coordinate used here, so the noise
                    // does not repeat within the tile.
                    m.at(x, y) = plank ? rgb(0.32f, 0.24f, 0.16f) * (0.8f + 0.3f * noise(float(x) * 0.2f, float(y), 1000, seed))
                                       : rgb(0.03f, 0.03f, 0.035f);
                } else {
                    float refl = 0.1f + 0.1f * fy + 0.05f * noise(float(x) * 0.1f, float(y) * 0.1f, 1000, seed);
                    m.at(x, y) = rgb(refl * 0.7f, refl * 0.8f, refl);
                }
            }
    }
    main = m.texture(name);
    illum = il.texture(name + "_Illum");
}

std::shared_ptr<Texture2D> ProcTexture::planks(const std::string& name, const glm::vec4& wood, std::uint32_t seed) {
    Canvas c(128, 256);
    c.each([&](int x, int, float u, float v, glm::vec4& p) {
        int plank = x / 32;
        // The plank index moves the noise position and changes its seed, so grain does not run on
        // from one 32-texel plank into the next.
        float grain = fbm(u * 4 + float(plank) * 3.1f, v * 32, 32, 3, seed + std::uint32_t(plank));
        float k = 0.7f + 0.4f * grain + 0.15f * lattice(plank, 0, seed);
        p = wood * k;
        p.a = 1;
        if (x % 32 < 2) p *= 0.35f;
        float knot = noise(u * 8, v * 8, 8, seed + 5);
        if (knot > 0.85f) p *= 0.6f;
    });
    return c.texture(name);
}

std::shared_ptr<Texture2D> ProcTexture::corrugated(const std::string& name, std::uint32_t seed) {
    Canvas c(128, 128);
    c.each([&](int x, int, float u, float v, glm::vec4& p) {
        // One rib takes 16 texels, so 8 whole ribs fit the width and the pattern repeats cleanly.
        // Brightness swings between 0.5 and 1, and the rust below is scaled by it too, so the ribs
        // still show through.
        float rib = 0.75f + 0.25f * std::sin(float(x) * 6.2831853f / 16.0f);
        float rust = fbm(u * 6, v * 6, 6, 4, seed);
        float k = rib * (0.85f + 0.2f * noise(u * 32, v * 32, 32, seed + 1));
        p = glm::vec4(k, k, k, 1);
        if (rust > 0.6f) p = mix(p, rgb(0.55f, 0.3f, 0.15f) * rib, (rust - 0.6f) * 3.0f);
        if (v < 0.04f || v > 0.96f) p *= 0.6f;
    });
    return c.texture(name);
}

std::shared_ptr<Texture2D> ProcTexture::bark(const std::string& name) {
    Canvas c(64, 128);
    c.each([](int, int, float u, float v, glm::vec4& p) {
        // A higher frequency along u than along v stretches the features lengthwise along v.
        float n = fbm(u * 8, v * 2, 8, 4, 31);
        float ridge = std::abs(noise(u * 16, v * 3, 16, 32) - 0.5f) * 2;
        float k = 0.5f + 0.5f * n;
        p = rgb(0.28f, 0.2f, 0.14f) * k * (0.6f + 0.4f * ridge);
        p.a = 1;
    });
    return c.texture(name);
}

std::shared_ptr<Texture2D> ProcTexture::leaves(const std::string& name) {
    Canvas c(128, 128, {0, 0, 0, 0});
    Rng r(41);
    // This pass replaces the transparent fill with opaque colour, and disc() never lowers alpha,
    // so the finished texture has no holes.
    c.each([](int, int, float u, float v, glm::vec4& p) {
        float n = fbm(u * 8, v * 8, 8, 4, 42);
        p = rgb(0.12f, 0.2f, 0.1f) * (0.6f + 0.6f * n);
        p.a = 1;
    });
    for (int i = 0; i < 400; ++i) {
        float x = r.range(0.0f, 128.0f), y = r.range(0.0f, 128.0f);
        c.disc(x, y, r.range(1.5f, 4.0f), mix(rgb(0.1f, 0.18f, 0.08f), rgb(0.25f, 0.32f, 0.12f), r.value()), 1.0f);
    }
    return c.texture(name);
}

std::shared_ptr<Texture2D> ProcTexture::ground(const std::string& name, const glm::vec4& a, const glm::vec4& b,
                                               std::uint32_t seed) {
    Canvas c(256, 256);
    c.each([&](int, int, float u, float v, glm::vec4& p) {
        float n = fbm(u * 8, v * 8, 8, 5, seed);
        float g = noise(u * 96, v * 96, 96, seed + 2);
        // Stretches the noise so that both plain colours appear: below about 0.115 the result is
        // purely a, above about 0.885 purely b, and 0.5 is an even mix.
        p = mix(a, b, n * 1.3f - 0.15f) * (0.85f + 0.3f * g);
        p.a = 1;
    });
    return c.texture(name);
}

std::shared_ptr<Texture2D> ProcTexture::stone(const std::string& name) {
    Canvas c(128, 128);
    c.each([](int, int, float u, float v, glm::vec4& p) {
        float n = fbm(u * 8, v * 8, 8, 5, 51);
        float moss = fbm(u * 4, v * 4, 4, 3, 52);
        float k = 0.45f + 0.3f * n;
        p = rgb(k, k, k * 1.02f);
        // Moss is limited to the lower half of v and blends in from nothing at 0.6 to full at
        // 0.85.
        if (moss > 0.6f && v < 0.5f) p = mix(p, rgb(0.2f, 0.28f, 0.14f), (moss - 0.6f) * 4);
        if (std::abs(noise(u * 12, v * 12, 12, 53) - 0.5f) < 0.02f) p *= 0.5f;
    });
    return c.texture(name);
}

std::shared_ptr<Texture2D> ProcTexture::hazard(const std::string& name) {
    // Red drum body with a black-and-yellow stripe band round the middle and a flame sign.
    Canvas c(256, 128);
    c.each([](int x, int y, float u, float v, glm::vec4& p) {
        float n = fbm(u * 8, v * 4, 8, 4, 61);
        p = rgb(0.62f, 0.07f, 0.05f) * (0.8f + 0.3f * n);
        if (v > 0.42f && v < 0.58f) {
            // Adding x and y makes the stripes diagonal, each colour lasting 12 texels along a
            // row.
            bool yellow = ((x + y) / 12) % 2 == 0;
            p = yellow ? rgb(0.95f, 0.75f, 0.08f) : rgb(0.05f, 0.05f, 0.05f);
            p *= 0.85f + 0.2f * n;
        }
        float scratch = noise(u * 64, v * 8, 64, 62);
        if (scratch > 0.88f) p = mix(p, rgb(0.4f, 0.38f, 0.36f), 0.6f);
        p.a = 1;
    });
    // warning diamond with a flame
    for (int k = 0; k < 2; ++k) {
        // The two signs sit half a tile apart. Each is painted from the back forwards: a light
        // diamond, a red one 4 texels smaller at the tips, which leaves the border, then the
        // flame. The lower tip overlaps the stripe band, so the signs must come after it.
        float cx = 64.0f + 128.0f * float(k), cy = 92;
        c.polygon({{cx, cy - 22}, {cx + 22, cy}, {cx, cy + 22}, {cx - 22, cy}}, rgb(0.95f, 0.9f, 0.85f));
        c.polygon({{cx, cy - 18}, {cx + 18, cy}, {cx, cy + 18}, {cx - 18, cy}}, rgb(0.85f, 0.15f, 0.08f));
        c.polygon({{cx - 7, cy - 10},
                   {cx + 7, cy - 10},
                   {cx + 5, cy + 2},
                   {cx + 1, cy - 3},
                   {cx, cy + 12},
                   {cx - 4, cy - 1},
                   {cx - 6, cy + 3}},
                  rgb(0.05f, 0.05f, 0.05f));
        c.disc(cx, cy - 30, 3, rgb(0.9f, 0.9f, 0.9f));
    }
    return c.texture(name);
}

std::shared_ptr<Texture2D> ProcTexture::metal(const std::string& name, float rust, std::uint32_t seed) {
    Canvas c(128, 128);
    c.each([&](int, int, float u, float v, glm::vec4& p) {
        float n = fbm(u * 8, v * 8, 8, 4, seed);
        float brushed = noise(u * 2, v * 96, 2, seed + 1);
        float k = 0.8f + 0.15f * n + 0.08f * brushed;
        p = glm::vec4(k, k, k, 1);
        float r = fbm(u * 5, v * 5, 5, 4, seed + 2);
        // rust sets the threshold: at 0 practically nothing passes, while at 0.4 rust begins at
        // 0.6 and a value of 0.7 is mixed in at 0.4.
        if (r > 1.0f - rust) p = mix(p, rgb(0.5f, 0.28f, 0.14f), (r - (1.0f - rust)) * 4);
    });
    return c.texture(name);
}

std::shared_ptr<Texture2D> ProcTexture::roadLines(const std::string& name) {
    // Asphalt with a dashed centre line (u across the road, v along it).
    Canvas c(256, 256);
    // The asphalt is finished first and its bytes are read back as the background. The index below
    // assumes that it is 256 texels wide, like this canvas.
    auto base = asphalt(name + "_base");
    c.each([&](int x, int y, float u, float v, glm::vec4& p) {
        const auto& px = base->pixels();
        size_t i = size_t((y * 256 + x) * 4);
        p = rgb(px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f);
        float wear = fbm(u * 16, v * 16, 16, 3, 71);
        // Gives two dashes per tile, each painted for 55% of its half: rows 0 to 70 and 128 to
        // 198. Where the wear noise is low, the paint is mixed in weakly and asphalt shows
        // through.
        bool centre = std::abs(u - 0.5f) < 0.012f && std::fmod(v * 2.0f, 1.0f) < 0.55f;
        bool edge = std::abs(u - 0.04f) < 0.008f || std::abs(u - 0.96f) < 0.008f;
        if (centre) p = mix(p, rgb(0.85f, 0.7f, 0.2f), wear > 0.35f ? 0.9f : 0.3f);
        if (edge) p = mix(p, rgb(0.8f, 0.8f, 0.78f), wear > 0.4f ? 0.85f : 0.2f);
    });
    return c.texture(name);
}

std::shared_ptr<Texture2D> ProcTexture::glow(const std::string& name) {
    Canvas c(64, 64, {0, 0, 0, 0});
    c.each([](int, int, float u, float v, glm::vec4& p) {
        float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
        float a = std::clamp(1 - d, 0.0f, 1.0f);
        // Colour stays white even where alpha is 0, so bilinear filtering brings no dark fringe
        // into the fade. Squaring softens the falloff: halfway to the edge, alpha is 0.25.
        p = glm::vec4(1, 1, 1, a * a);
    });
    return c.texture(name, false, true);
}

std::shared_ptr<Texture2D> ProcTexture::sky(const std::string& name) {
    Canvas c(256, 128);
    Rng r(81);
    c.each([](int, int, float u, float v, glm::vec4& p) {
        // u covers exactly the 6 cells of the period, so the left and right edges join.
        float n = fbm(u * 6, v * 3, 6, 5, 82);
        p = mix(rgb(0.05f, 0.06f, 0.1f), rgb(0.12f, 0.13f, 0.18f), n);
    });
    return c.texture(name);
}

} // namespace gs::art
