/*
 * Paints each picture in plain code on a Canvas and hands it out as a texture and a sprite. A
 * table ties a short key to a paint function and a nine-slice border, and nothing is painted until
 * a name is asked for. generate strips the "ui/" prefix, finds the entry, paints it and registers
 * both assets. The texture may give up its pixels after upload and have them painted again later,
 * so a painter must give the same picture on every run, which is why noise and random seeds are
 * fixed numbers. Canvas coordinates run upwards: y 0 and v 0 are the bottom edge.
 */
#include "platform/art/UiArt.h"

#include <glm/common.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "platform/art/MeshBuilder.h"
#include "platform/art/ProcTexture.h"
#include "platform/core/Log.h"
#include "platform/render/Assets.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextBitmap.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextShaper.h"

namespace gs::art {

namespace {
using glm::vec2;
using glm::vec4;
constexpr float kPi = 3.14159265f;

// One row of the table. It holds the painter as a function, not a finished picture, so listing an
// entry costs no pixels.
struct Entry {
    std::function<Canvas()> paint;
    vec4 border{0.0f}; // nine-slice border: left, bottom, right, top
};

// The second rectangle sits 4 pixels inside the first, and what stays visible of the first is the
// rim. The rivets are centred 14 pixels in with radius 3.2, so they end near pixel 17, inside the
// 24-pixel border given in entries(), and do not stretch when the panel is sliced.
Canvas panel() {
    Canvas c(128, 128, {0, 0, 0, 0});
    c.roundedRect(2, 2, 126, 126, 18, rgb(0.55f, 0.5f, 0.42f, 1.0f));
    c.roundedRect(6, 6, 122, 122, 14, rgb(0.08f, 0.08f, 0.09f, 0.92f));
    c.each([](int, int, float u, float v, vec4& p) {
        // Picks out the dark face alone: its red is 0.08 while the rim's is 0.55. The grain
        // changes only the colour, so the panel keeps its slight transparency. If the face colour
        // is made redder than 0.2, the grain disappears.
        if (p.a > 0.8f && p.r < 0.2f) {
            float n = fbm(u * 4, v * 4, 4, 3, 91);
            p = glm::vec4(glm::vec3(p) * (0.8f + 0.5f * n), p.a);
        }
    });
    // rivets in the corners
    for (vec2 q : {vec2{14, 14}, vec2{114, 14}, vec2{14, 114}, vec2{114, 114}}) c.disc(q.x, q.y, 3.2f, rgb(0.65f, 0.6f, 0.5f));
    return c;
}

// The flat top colour laid down first only marks the shape; the pass after it repaints the face as
// a gradient with grain. Corner radii of 14 and 11 stay inside the 20-pixel border that the
// buttons have in entries().
Canvas button(vec4 top, vec4 bottom) {
    Canvas c(128, 64, {0, 0, 0, 0});
    c.roundedRect(1, 1, 127, 63, 14, rgb(0.05f, 0.04f, 0.04f, 1));
    c.roundedRect(4, 4, 124, 60, 11, top);
    c.each([&](int, int y, float u, float v, vec4& p) {
        // Leaves the soft, partly transparent corner pixels as they are, and also rows 0 to 3 and
        // 60 to 63, so the dark edge stays above and below the face.
        if (p.a < 0.99f || y < 4 || y > 59) return;
        // v is 0 at the bottom, so the mix begins with the bottom colour. The shine is added after
        // the grain has been multiplied in, as a flat step of 0.12 from about row 40 of 64
        // upwards.
        vec4 g = mix(bottom, top, v);
        float n = fbm(u * 6, v * 3, 6, 3, 93);
        float shine = v > 0.62f ? 0.12f : 0.0f;
        p = vec4(glm::vec3(g) * (0.85f + 0.25f * n) + shine, 1);
    });
    return c;
}

// The gold discs are centred one pixel higher than the dark one behind them. The dark rim is
// therefore 4 pixels wide at the bottom (3 to 7) and 2 at the top (59 to 61), which reads as
// thickness lit from above.
Canvas coin() {
    Canvas c(64, 64, {0, 0, 0, 0});
    c.disc(32, 32, 29, rgb(0.55f, 0.38f, 0.08f));
    c.disc(32, 33, 26, rgb(0.95f, 0.75f, 0.2f));
    c.disc(32, 33, 20, rgb(0.85f, 0.62f, 0.12f));
    // a skull stamped in the middle
    c.disc(32, 36, 10, rgb(1.0f, 0.85f, 0.35f));
    c.rect(27, 24, 37, 30, rgb(1.0f, 0.85f, 0.35f));
    c.disc(28, 37, 2.8f, rgb(0.6f, 0.42f, 0.08f));
    c.disc(36, 37, 2.8f, rgb(0.6f, 0.42f, 0.08f));
    c.disc(24, 46, 5, rgb(1, 1, 0.9f, 0.5f)); // glint
    return c;
}

Canvas gold() {
    // A stack of three gold bars.
    Canvas c(64, 64, {0, 0, 0, 0});
    // x and y are the lower left corner of a bar 26 wide and 13 high: a front face 10 high, then a
    // lighter top face that narrows over the last 3. The third bar is placed at x 19, halfway
    // between 4 and 34, and at y 24, one pixel above the tops of the lower two.
    auto bar = [&](float x, float y) {
        c.polygon({{x, y}, {x + 26, y}, {x + 22, y + 10}, {x + 4, y + 10}}, rgb(0.7f, 0.5f, 0.1f));
        c.polygon({{x + 4, y + 10}, {x + 22, y + 10}, {x + 20, y + 13}, {x + 6, y + 13}}, rgb(1.0f, 0.85f, 0.35f));
        c.line({x + 7, y + 5}, {x + 18, y + 5}, 1.5f, rgb(1.0f, 0.9f, 0.5f));
    };
    bar(4, 10);
    bar(34, 10);
    bar(19, 24);
    c.disc(27, 36, 2, rgb(1, 1, 1, 0.8f));
    return c;
}

// Each kind draws on the same 64 by 64 canvas, and a kind that matches no branch comes back fully
// transparent without an error. The kinds are spelled again in entries(), so a renamed branch must
// be renamed there too.
Canvas icon(const std::string& kind) {
    // The clear background is white rather than black, so texture filtering at a shape's edge does
    // not mix dark colour into it.
    Canvas c(64, 64, {1, 1, 1, 0});
    vec4 w = rgb(0.95f, 0.95f, 0.92f);
    if (kind == "pause") {
        c.roundedRect(18, 14, 28, 50, 3, w);
        c.roundedRect(36, 14, 46, 50, 3, w);
    } else if (kind == "reload") {
        // The arc is a row of overlapping discs. Neighbours are about 2.3 pixels apart (18 times
        // 0.126 radians) with a radius of 3.5, so they merge into one stroke. It covers about 281
        // degrees and leaves the rest open.
        for (int i = 0; i < 40; ++i) {
            float a = 0.4f + float(i) / 40.0f * 1.6f * kPi;
            c.disc(32 + std::cos(a) * 18, 32 + std::sin(a) * 18, 3.5f, w);
        }
        c.polygon({{32 + 18 * std::cos(0.4f) - 9, 32 + 18 * std::sin(0.4f)},
                   {32 + 18 * std::cos(0.4f) + 9, 32 + 18 * std::sin(0.4f)},
                   {32 + 18 * std::cos(0.4f), 32 + 18 * std::sin(0.4f) + 11}},
                  w);
    } else if (kind == "grenade") {
        c.disc(30, 28, 15, w);
        c.rect(26, 41, 36, 48, w);
        c.rect(34, 44, 46, 47, w);
        c.disc(22, 48, 4, w);
        c.disc(22, 48, 2, rgb(1, 1, 1, 0));
        for (int i = 0; i < 3; ++i)
            c.line({18, 22.0f + float(i) * 7}, {42, 22.0f + float(i) * 7}, 1.2f, rgb(0.2f, 0.2f, 0.2f, 0.6f));
    } else if (kind == "torch") {
        c.polygon({{10, 26}, {34, 26}, {44, 18}, {44, 46}, {34, 38}, {10, 38}}, w);
        // The rays fan out: the lowest runs from y 24 to 20, the middle one stays at 32 and the
        // top one climbs from 40 to 44.
        for (int i = 0; i < 3; ++i) c.line({48, 24.0f + float(i) * 8}, {58, 20.0f + float(i) * 12}, 2, rgb(1, 0.9f, 0.5f));
    } else if (kind == "fire") {
        c.disc(32, 32, 20, w);
        c.disc(32, 32, 16, rgb(1, 1, 1, 0));
        c.rect(30, 6, 34, 24, w);
        c.rect(30, 40, 34, 58, w);
        c.rect(6, 30, 24, 34, w);
        c.rect(40, 30, 58, 34, w);
        c.disc(32, 32, 3, rgb(0.9f, 0.15f, 0.1f));
    } else if (kind == "heart") {
        c.disc(23, 38, 12, rgb(0.85f, 0.1f, 0.1f));
        c.disc(41, 38, 12, rgb(0.85f, 0.1f, 0.1f));
        c.polygon({{11.5f, 35}, {52.5f, 35}, {32, 10}}, rgb(0.85f, 0.1f, 0.1f));
        c.disc(20, 42, 3, rgb(1, 0.6f, 0.6f));
    } else if (kind == "skull") {
        c.disc(32, 36, 18, w);
        c.roundedRect(22, 12, 42, 26, 4, w);
        c.disc(25, 36, 5.5f, rgb(0.1f, 0.1f, 0.1f));
        c.disc(39, 36, 5.5f, rgb(0.1f, 0.1f, 0.1f));
        c.polygon({{32, 30}, {29, 24}, {35, 24}}, rgb(0.1f, 0.1f, 0.1f));
        // Steps of 5 from 25 give slots at x 25, 30 and 35; the next, 40, is past the limit.
        for (int x = 25; x <= 39; x += 5) c.rect(x, 12, x + 1, 20, rgb(0.1f, 0.1f, 0.1f));
    } else if (kind == "crosshair") {
        for (auto r : {vec4{30, 8, 34, 24}, vec4{30, 40, 34, 56}, vec4{8, 30, 24, 34}, vec4{40, 30, 56, 34}})
            c.rect(int(r.x), int(r.y), int(r.z), int(r.w), w);
        c.disc(32, 32, 2, w);
    } else if (kind == "star") {
        std::vector<vec2> pts;
        // Ten corners 36 degrees apart, the even ones at radius 26 and the odd ones at 11, make
        // five points. Starting at a quarter turn puts the first point straight up.
        for (int i = 0; i < 10; ++i) {
            float a = kPi / 2 + float(i) * kPi / 5;
            float r = i % 2 == 0 ? 26.0f : 11.0f;
            pts.push_back({32 + std::cos(a) * r, 32 + std::sin(a) * r});
        }
        c.polygon(pts, rgb(1.0f, 0.8f, 0.2f));
    } else if (kind == "zoom") {
        // a scope's reticle seen down the tube
        for (int i = 0; i < 48; ++i) {
            // At radius 22, 48 discs lie about 2.9 pixels apart, less than their radius of 3, so
            // the ring shows no gaps. A larger ring needs more discs.
            float a = float(i) / 48.0f * 2.0f * kPi;
            c.disc(32 + std::cos(a) * 22, 32 + std::sin(a) * 22, 3.0f, w);
        }
        c.rect(31, 12, 33, 52, w);
        c.rect(12, 31, 52, 33, w);
        c.disc(32, 32, 4, rgb(0.9f, 0.15f, 0.1f));
    } else if (kind == "slowmo") {
        // an hourglass
        c.rect(16, 8, 48, 12, w);
        c.rect(16, 52, 48, 56, w);
        c.polygon({{19, 12}, {45, 12}, {34, 32}, {30, 32}}, w);
        c.polygon({{30, 32}, {34, 32}, {45, 52}, {19, 52}}, w);
        c.polygon({{24, 15}, {40, 15}, {32, 28}}, rgb(1.0f, 0.8f, 0.3f));
        c.polygon({{32, 40}, {41, 49}, {23, 49}}, rgb(1.0f, 0.8f, 0.3f));
    } else if (kind == "auto") {
        // three rounds side by side: the gun fires by itself
        for (int i = 0; i < 3; ++i) {
            float x = 14.0f + float(i) * 14.0f;
            c.roundedRect(int(x), 12, int(x) + 9, 40, 2, rgb(0.9f, 0.7f, 0.25f));
            c.disc(x + 4.5f, 42, 4.5f, rgb(0.75f, 0.5f, 0.2f));
        }
        c.rect(10, 50, 54, 54, w);
    } else if (kind == "bullet") {
        // one rifle round standing up: brass case, copper tip
        c.roundedRect(24, 6, 40, 40, 2, rgb(0.9f, 0.7f, 0.25f));
        c.rect(22, 6, 42, 10, rgb(0.75f, 0.55f, 0.2f));
        c.polygon({{24, 40}, {40, 40}, {36, 52}, {32, 58}, {28, 52}}, rgb(0.8f, 0.45f, 0.25f));
        c.rect(27, 12, 29, 38, rgb(1, 0.9f, 0.6f, 0.6f));
    } else if (kind == "round") {
        // a touch button's face: a dark disc with a light rim, tinted by the Image's colour
        c.disc(32, 32, 31, rgb(1, 1, 1, 0.9f));
        c.disc(32, 32, 28, rgb(0.35f, 0.35f, 0.38f, 0.85f));
        c.each([](int, int, float, float v, vec4& p) {
            // The red test separates the dark disc (0.35) from the white rim, so only the disc
            // gets the shading, from 0.8 at the bottom to 1.2 at the top.
            if (p.a > 0.8f && p.r < 0.5f) p = vec4(glm::vec3(p) * (0.8f + 0.4f * v), p.a);
        });
    } else if (kind == "badge") {
        c.disc(32, 32, 30, rgb(0.1f, 0.02f, 0.02f));
        c.disc(32, 32, 27, rgb(0.85f, 0.12f, 0.08f));
    } else if (kind == "flash") {
        // a muzzle flash seen from behind the gun: a hot core and uneven petals of flame
        c.each([](int, int, float u, float v, vec4& p) {
            float x = u * 2 - 1, y = v * 2 - 1;
            float r = std::sqrt(x * x + y * y);
            float a = std::atan2(y, x);
            // The flame's reach at this angle. The cosine term gives six main petals, since its
            // absolute value repeats every 60 degrees, and the sine adds fourteen small ripples.
            // The sum stays between 0.55 and 1.2, so the division by it below cannot meet zero.
            float petals =
                0.55f + 0.45f * std::pow(std::fabs(std::cos(a * 3.0f + 0.4f)), 3.0f) + 0.2f * std::fabs(std::sin(a * 7.0f));
            float t = glm::clamp(1.0f - r / petals, 0.0f, 1.0f);
            float core = glm::clamp(1.0f - r * 3.0f, 0.0f, 1.0f);
            glm::vec3 col = glm::mix(glm::vec3(1.0f, 0.45f, 0.05f), glm::vec3(1.0f, 0.95f, 0.7f), core);
            // The factor 1.6 makes the flame solid while t is at least 0.625, which is the inner
            // 37.5 percent of a petal, and fades it from there to the petal's end.
            p = vec4(col, glm::clamp(t * 1.6f, 0.0f, 1.0f));
        });
    } else if (kind == "lock") {
        c.roundedRect(16, 8, 48, 34, 4, w);
        for (int i = 0; i < 30; ++i) {
            // Dividing by 29, not 30, brings the last of the 30 discs to exactly half a turn, so
            // both legs of the shackle end level, on the body's top edge at y 34.
            float a = float(i) / 29.0f * kPi;
            c.disc(32 + std::cos(a) * 11, 34 + std::sin(a) * 12, 2.8f, w);
        }
        c.disc(32, 22, 3.5f, rgb(0.1f, 0.1f, 0.1f));
    }
    return c;
}

// The move stick's base: a see-through well with a light rim and four arrows, so the thumb finds
// it on a dark street without it hiding the street.
Canvas stickBase() {
    const int S = 256;
    Canvas c(S, S, {1, 1, 1, 0});
    c.each([&](int, int, float u, float v, vec4& p) {
        float r = std::hypot(u - 0.5f, v - 0.5f) * float(S);
        // Coverage of a ring from radius a to b in pixels, with a ramp one pixel wide at either
        // end. Neighbouring rings share a radius, so their ramps add up to 1. At r 112 rim and
        // inner are both 0.5, and the opacity is 0.4 + 0.225 = 0.625, between the 0.45 and 0.8 on
        // either side.
        auto band = [&](float a, float b) { return glm::clamp(r - a + 0.5f, 0.0f, 1.0f) * glm::clamp(b - r + 0.5f, 0.0f, 1.0f); };
        float rim = band(112, 124), inner = band(105, 112), well = glm::clamp(105.0f - r + 0.5f, 0.0f, 1.0f);
        glm::vec3 wellCol = glm::mix(glm::vec3(0.03f, 0.03f, 0.05f), glm::vec3(0.16f, 0.16f, 0.2f), v);
        glm::vec3 col = rim > 0 ? glm::vec3(0.92f, 0.92f, 0.9f) : inner > 0 ? glm::vec3(0.0f) : wellCol;
        float a = rim * 0.8f + inner * 0.45f + well * 0.32f;
        p = vec4(col, glm::clamp(a, 0.0f, 1.0f));
    });
    const vec4 arrow = rgb(0.92f, 0.92f, 0.9f, 0.7f);
    for (int i = 0; i < 4; ++i) {
        float a = float(i) * kPi / 2;
        // d points right, up, left and down in turn, and n is d turned by 90 degrees, which
        // spreads the arrow's base 12 pixels to each side. Tips at radius 96 stay inside the well,
        // which ends at 105.
        vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
        vec2 tip = vec2(128) + d * 96.0f, back = vec2(128) + d * 80.0f;
        c.polygon({tip, back + n * 12.0f, back - n * 12.0f}, arrow);
    }
    return c;
}

// A pointing arrow (up in the picture; the HUD turns it): a broad head on a short shaft, white
// so the HUD can tint it, with a dark edge that keeps it readable on a bright sky or a dark wall.
Canvas arrow() {
    const int S = 128;
    Canvas c(S, S, {1, 1, 1, 0});
    const vec4 edge = rgb(0.05f, 0.04f, 0.03f, 0.85f), body = rgb(1, 1, 1, 1);
    // Draws the same outline widened by grow. The edge must come first, because the white body
    // then covers all but its margin. With grow 6 the shape runs from y 2 to 126 and from x 8 to
    // 120, so a much larger value would leave the 128-pixel canvas. The shaft's top at 66 overlaps
    // the head's base at 62, so no seam shows.
    auto shape = [&](float grow, vec4 col) {
        c.polygon({{64, 120 + grow}, {14 - grow, 62 - grow * 0.5f}, {114 + grow, 62 - grow * 0.5f}}, col);
        c.rect(int(44 - grow), int(8 - grow), int(84 + grow), 66, col);
    };
    shape(6.0f, edge);
    shape(0.0f, body);
    return c;
}

// The muzzle flash seen from the side: a tongue of flame burst out along the barrel, spiky at its
// edges, white-hot in the middle and orange at its rim. Drawn on two crossed quads along the
// barrel, so from the shooter's eye the flash has length as well as its face; symmetric both ways,
// so either quad's turn shows it the same.
Canvas muzzleSide() {
    const int W = 128, H = 64;
    Canvas c(W, H, {0, 0, 0, 0});
    c.each([](int, int, float u, float v, vec4& p) {
        float along = std::sin(u * kPi); // 0 at both ends
        float spikes = 0.75f + 0.25f * std::fabs(std::sin(u * 23.0f)) * std::fabs(std::cos(u * 9.0f));
        // Half the flame's height at this column, as a fraction of the picture. The power of 0.8
        // fattens the tongue towards its ends, and the spikes cut it back to no less than 75
        // percent.
        float half = 0.5f * std::pow(along, 0.8f) * spikes;
        float across = std::fabs(v - 0.5f);
        // The flame narrows to nothing at its two ends, and the test keeps the division away from
        // a zero half-height there.
        float t = half > 0.0f ? glm::clamp(1.0f - across / half, 0.0f, 1.0f) : 0.0f;
        // The core stays at zero until t passes about 0.29, which leaves an orange margin.
        // Multiplying by along cools the core towards both ends.
        float core = glm::clamp(t * 1.4f - 0.4f, 0.0f, 1.0f) * along;
        glm::vec3 col = glm::mix(glm::vec3(1.0f, 0.42f, 0.05f), glm::vec3(1.0f, 0.96f, 0.75f), core);
        p = vec4(col, glm::clamp(t * 1.8f, 0.0f, 1.0f));
    });
    return c;
}

// A soft-edged ring, white for tinting: the threat markers' glow and the hit-direction arc.
Canvas ring() {
    const int S = 128;
    Canvas c(S, S, {1, 1, 1, 0});
    c.each([&](int, int, float u, float v, vec4& p) {
        float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
        // A bell curve around radius 0.8, where 1 is the middle of a side. Opacity is 1 on the
        // ring, about 0.37 at radius 0.92 and about 0.06 at radius 1, so little of the glow is cut
        // off by the edge of the picture.
        float a = std::exp(-std::pow((r - 0.8f) / 0.12f, 2.0f));
        p = vec4(1, 1, 1, glm::clamp(a, 0.0f, 1.0f));
    });
    return c;
}

// The knob under the thumb: a lit dome with a darker rim.
Canvas stickKnob() {
    const int S = 128;
    Canvas c(S, S, {1, 1, 1, 0});
    c.each([&](int, int, float u, float v, vec4& p) {
        float x = u - 0.5f, y = v - 0.5f;
        float r = std::hypot(x, y) * float(S);
        float body = glm::clamp(60.0f - r + 0.5f, 0.0f, 1.0f);
        // Pixels outside the dome keep the clear white background.
        if (body <= 0) return;
        // Rises from 0 to 1 around radius 53, so the outer 7 pixels of the 60-pixel dome take the
        // darker rim colour.
        float rim = glm::clamp(r - 53.0f + 0.5f, 0.0f, 1.0f);
        // light from above: brighter towards the top, a soft highlight up and left
        float shade = 0.62f + 0.3f * v;
        float hi = std::exp(-((x + 0.14f) * (x + 0.14f) + (y - 0.18f) * (y - 0.18f)) * 40.0f) * 0.25f;
        glm::vec3 col = glm::mix(glm::vec3(shade + hi), glm::vec3(0.35f, 0.35f, 0.38f), rim);
        p = vec4(col, body * 0.92f);
    });
    return c;
}

// Frame and fill share one size. Their corner radii, 6 and 5, equal the nine-slice borders in
// entries(), so a change to one needs the other changed too, or the round corners stretch with the
// bar.
Canvas bar(bool fill) {
    Canvas c(64, 16, {0, 0, 0, 0});
    if (fill) {
        c.roundedRect(0, 0, 64, 16, 5, rgb(0.2f, 0.8f, 0.25f));
        c.rect(2, 9, 62, 13, rgb(1, 1, 1, 0.25f));
    } else {
        c.roundedRect(0, 0, 64, 16, 6, rgb(0.05f, 0.05f, 0.05f, 0.85f));
        c.roundedRect(1, 1, 63, 15, 5, rgb(0.2f, 0.2f, 0.2f, 0.85f));
    }
    return c;
}

// The title: the game's name in heavy red letters with a dark edge, blood running from them,
// over a cracked headstone.
Canvas logo() {
    const int W = 1024, H = 320;
    Canvas c(W, H, {0, 0, 0, 0});
    // headstone behind the name
    c.roundedRect(392, 20, 632, 300, 110, rgb(0.3f, 0.31f, 0.32f, 1));
    // Squares off the two lower corners: the rounding is 110 and the top is at 300, so filling up
    // to 190 leaves only the upper corners round.
    c.rect(392, 20, 632, 190, rgb(0.3f, 0.31f, 0.32f, 1));
    c.each([](int, int, float u, float v, vec4& p) {
        if (p.a > 0.5f) {
            float n = fbm(u * 8, v * 3, 8, 4, 95);
            p = vec4(glm::vec3(p) * (0.7f + 0.6f * n), p.a);
        }
    });
    c.line({500, 300}, {520, 220}, 3, rgb(0.1f, 0.1f, 0.1f));
    c.line({520, 220}, {495, 160}, 3, rgb(0.1f, 0.1f, 0.1f));
    c.line({495, 160}, {530, 90}, 2, rgb(0.1f, 0.1f, 0.1f));
    try {
        // Its own atlas for the few huge letters, gone with the painting: kept, it would hold
        // 4 MB for a picture made once.
        FontLibrary fonts;
        GlyphAtlas atlas(2048, 2048);
        TextShaper shaper(fonts, atlas);
        TextStyle st;
        st.fontSize = 150;
        st.wrap = false;
        st.richText = false;
        st.hAlign = TextHAlign::Center;
        st.boxWidth = float(W);
        TextLayout layout = shaper.layout("GRAVESHIFT", st);
        TextBitmap bmp(W, H);
        bmp.draw(layout, atlas, 0, 60);
        // alpha mask from the bitmap (rows top to bottom there)
        std::vector<float> mask(size_t(W * H));
        // The bitmap's rows are turned over here once, so mask uses the canvas's own y: canvas row
        // 0 reads bitmap row 319.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) mask[size_t(y * W + x)] = float(bmp.pixel(x, H - 1 - y).a) / 255.0f;
        // Reads 0 beyond the picture, so the outline search below can reach past the borders
        // without checks of its own.
        auto at = [&](int x, int y) { return (x < 0 || y < 0 || x >= W || y >= H) ? 0.0f : mask[size_t(y * W + x)]; };
        // dark outline: the mask grown by a few pixels
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                float m = 0;
                // Takes the strongest mask value within 5 pixels of a point 2 pixels below this
                // one. The outline therefore reaches 7 pixels above a letter and 3 below it.
                for (int dy = -5; dy <= 5; dy += 1)
                    for (int dx = -5; dx <= 5; dx += 1)
                        if (dx * dx + dy * dy <= 25) m = std::max(m, at(x + dx, y + dy - 2));
                if (m > 0) {
                    vec4& p = c.at(x, y);
                    p = vec4(glm::mix(glm::vec3(p), glm::vec3(0.03f, 0.01f, 0.01f), m), std::max(p.a, m));
                }
            }
        // The fixed seed gives the same drips each time the logo is painted. The order of the
        // range calls matters as well: one more call before or inside the loop moves the drips
        // that follow.
        Rng r(17);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                float m = at(x, y);
                if (m <= 0) continue;
                float v = float(y) / float(H);
                float n = fbm(float(x) / 40.0f, float(y) / 40.0f, 1000, 4, 97);
                // The gradient is squeezed to where letters may stand: it is the dark red at v
                // 0.14 and the bright one at v 0.86. The noise scales alpha too, but only the
                // colour is used below.
                vec4 col = mix(rgb(0.45f, 0.02f, 0.02f), rgb(0.9f, 0.12f, 0.06f), v * 1.4f - 0.2f) * (0.8f + 0.4f * n);
                vec4& p = c.at(x, y);
                // The outline pass has already darkened this pixel, so a letter's soft edge blends
                // into the dark outline and not into the stone.
                p = vec4(glm::mix(glm::vec3(p), glm::vec3(col), m), 1);
            }
        // drips from the bottoms of the letters
        for (int i = 0; i < 26; ++i) {
            int x = r.range(120, W - 120);
            // below the lowest letter pixel of the column
            int y = -1;
            // Scans upwards from the bottom row; the first mask value of at least one half is the
            // letter's underside, and y becomes the row just below it. A column with no letter
            // leaves y at -1 and is skipped.
            for (int yy = 0; yy < H; ++yy)
                if (at(x, yy) >= 0.5f) {
                    y = yy - 1;
                    break;
                }
            if (y <= 0 || y > H - 60) continue;
            float len = r.range(12.0f, 60.0f), w = r.range(3.0f, 6.0f);
            c.line({float(x), float(y)}, {float(x), float(y) - len}, w, rgb(0.5f, 0.03f, 0.02f));
            c.disc(float(x), float(y) - len, w * 0.75f, rgb(0.5f, 0.03f, 0.02f));
        }
    } catch (const std::exception& e) {
        // When setting up or laying out the text throws, nothing of the lettering has been drawn
        // yet, and the cracked stone alone is returned.
        Log::warning("art", std::string("title logo without its lettering: ") + e.what());
    }
    return c;
}

// Built on the first call and kept. The border must enclose whatever may not stretch, such as
// corners and rivets; entries written with {} have none.
const std::map<std::string, Entry>& entries() {
    static const std::map<std::string, Entry> e = {
        {"panel", {panel, {24, 24, 24, 24}}},
        {"button", {[] { return button(rgb(0.85f, 0.22f, 0.12f), rgb(0.45f, 0.06f, 0.04f)); }, {20, 20, 20, 20}}},
        {"button_green", {[] { return button(rgb(0.3f, 0.75f, 0.25f), rgb(0.08f, 0.35f, 0.08f)); }, {20, 20, 20, 20}}},
        {"button_grey", {[] { return button(rgb(0.55f, 0.55f, 0.55f), rgb(0.22f, 0.22f, 0.24f)); }, {20, 20, 20, 20}}},
        {"coin", {coin, {}}},
        {"gold", {gold, {}}},
        {"logo", {logo, {}}},
        {"bar_frame", {[] { return bar(false); }, {6, 6, 6, 6}}},
        {"bar_fill", {[] { return bar(true); }, {5, 5, 5, 5}}},
        {"icon_pause", {[] { return icon("pause"); }, {}}},
        {"icon_reload", {[] { return icon("reload"); }, {}}},
        {"icon_grenade", {[] { return icon("grenade"); }, {}}},
        {"icon_torch", {[] { return icon("torch"); }, {}}},
        {"icon_fire", {[] { return icon("fire"); }, {}}},
        {"icon_heart", {[] { return icon("heart"); }, {}}},
        {"icon_skull", {[] { return icon("skull"); }, {}}},
        {"icon_star", {[] { return icon("star"); }, {}}},
        {"icon_lock", {[] { return icon("lock"); }, {}}},
        {"icon_zoom", {[] { return icon("zoom"); }, {}}},
        {"icon_slowmo", {[] { return icon("slowmo"); }, {}}},
        {"icon_auto", {[] { return icon("auto"); }, {}}},
        {"icon_bullet", {[] { return icon("bullet"); }, {}}},
        {"badge", {[] { return icon("badge"); }, {}}},
        {"button_round", {[] { return icon("round"); }, {}}},
        {"muzzle_flash", {[] { return icon("flash"); }, {}}},
        {"crosshair", {[] { return icon("crosshair"); }, {}}},
        {"stick_base", {stickBase, {}}},
        {"stick_knob", {stickKnob, {}}},
        {"arrow", {arrow, {}}},
        {"ring", {ring, {}}},
        {"muzzle_side", {muzzleSide, {}}},
    };
    return e;
}
} // namespace

// The names carry the "ui/" prefix, as generate expects them, while paint takes the bare key. The
// order is alphabetical, because the table is a sorted map.
std::vector<std::string> UiArt::spriteNames() {
    std::vector<std::string> v;
    for (auto& [n, _] : entries()) v.push_back("ui/" + n);
    return v;
}

std::shared_ptr<Texture2D> UiArt::paint(const std::string& name) {
    auto it = entries().find(name);
    if (it == entries().end()) return nullptr;
    return it->second.paint().texture("ui/" + name, false, true);
}

// Registers texture and sprite together, whichever was asked for. A name without the prefix or
// with an unknown key returns false before anything is painted or registered.
bool UiArt::generate(std::string_view kind, std::string_view fullName) {
    std::string n(fullName);
    if (n.rfind("ui/", 0) != 0) return false;
    std::string key = n.substr(3);
    auto it = entries().find(key);
    if (it == entries().end()) return false;
    auto t = paint(key);
    // key is captured by value because the callback can run long after this call has returned. It
    // paints the picture anew and moves the pixels out of that temporary texture. paint cannot
    // return null here, since the key was just found in the table.
    t->releasePixelsAfterUpload([key] { return std::move(paint(key)->mutablePixels()); });
    Assets::registerTexture(n, t);
    auto s = Sprite::Create(t, {0, 0, float(t->width()), float(t->height())}, {0.5f, 0.5f}, 100.0f, it->second.border);
    s->name(n);
    Assets::registerSprite(n, s);
    return kind == "texture" || kind == "sprite";
}

} // namespace gs::art
