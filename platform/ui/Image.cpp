/*
 * Builds the geometry of a sprite or plain colour rectangle and hands it to Draw2D. populate works
 * out the rectangle, uv and colour once, optionally narrows the rectangle to the sprite's aspect,
 * then takes one of four routes: nine quads for a sliced sprite, one whole quad, one cut quad for
 * a straight fill, or a triangle fan for a radial fill. Positions stay in local space until
 * Emitter maps them to the screen.
 */
#include "platform/ui/Image.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"

namespace gs {

GS_REGISTER_COMPONENT(Image)

void Image::Reflect(TypeBuilder<Image>& t) {
    using S = std::shared_ptr<Sprite>;
    // The casts choose between getter and setter overloads of the same name. Because fillAmount is
    // bound through its setter and not as a field, values set by reflection are clamped too.
    t.property("sprite", static_cast<const S& (Image::*)() const>(&Image::sprite),
               static_cast<void (Image::*)(S)>(&Image::sprite))
        .field("type", &Image::imageType)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .field("fillCenter", &Image::fillCenter)
        .property("fillAmount", static_cast<float (Image::*)() const>(&Image::fillAmount),
                  static_cast<void (Image::*)(float)>(&Image::fillAmount))
        .method("SetNativeSize", &Image::SetNativeSize);
}

void Image::fillAmount(float v) {
    if (!(v >= 0.0f)) v = 0.0f; // NaN too
    fillAmount_ = std::min(v, 1.0f);
}

// Converts pixels to canvas units at 100 units per pixelsPerUnit: a 64 pixel sprite at 200 pixels
// per unit becomes 32 wide. The anchors are first brought together, so that sizeDelta alone gives
// the size.
void Image::SetNativeSize() {
    auto* r = rectTransform();
    const auto& s = activeSprite();
    if (!r || !s) return;
    glm::vec2 px = s->size() * (100.0f / s->pixelsPerUnit());
    r->anchorMax(r->anchorMin());
    r->sizeDelta(px);
}

namespace {

struct Emitter {
    Draw2D& d;
    const glm::mat4& m;
    glm::vec4 color;
    Texture2D* tex;

    glm::vec2 screen(const glm::vec2& p) const { return glm::vec2(m * glm::vec4(p, 0.0f, 1.0f)); }

    // Local rectangle with its uv rectangle (x0, y0, x1, y1 each).
    void quad(const glm::vec4& r, const glm::vec4& uv) const {
        // Empty or inverted rectangles draw nothing, which lets the nine-slice code pass cells of
        // zero width or height.
        if (r.z <= r.x || r.w <= r.y) return;
        glm::vec2 p[4] = {screen({r.x, r.y}), screen({r.z, r.y}), screen({r.z, r.w}), screen({r.x, r.w})};
        glm::vec2 t[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
        d.quad(p, t, color, tex);
    }
};

glm::vec2 lerp2(const glm::vec2& a, const glm::vec2& b, const glm::vec2& t) { return a + (b - a) * t; }

// Where a ray from c at angle a (radians) leaves the rectangle lo..hi.
glm::vec2 exitPoint(const glm::vec2& c, float a, const glm::vec2& lo, const glm::vec2& hi) {
    glm::vec2 dir(std::cos(a), std::sin(a));
    float t = 1e30f;
    // Takes the nearer of the vertical and horizontal sides the ray meets. Nearly zero components
    // are skipped: cos of 90 degrees comes out as a tiny nonzero number, and from a centre on the
    // side x = 0 it could give a distance of 0 and collapse the point onto the centre.
    for (int k = 0; k < 2; ++k) {
        if (dir[k] > 1e-6f)
            t = std::min(t, (hi[k] - c[k]) / dir[k]);
        else if (dir[k] < -1e-6f)
            t = std::min(t, (lo[k] - c[k]) / dir[k]);
    }
    if (t > 1e29f || t < 0.0f) t = 0.0f;
    return c + dir * t;
}

} // namespace

void Image::populate(Draw2D& d, const glm::mat4& toScreen, float, float groupAlpha) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    glm::vec4 rr = rt->rect();
    glm::vec4 r(rr.x, rr.y, rr.x + rr.z, rr.y + rr.w); // x0 y0 x1 y1
    const auto& sp = activeSprite();
    Texture2D* tex = sp ? sp->texture().get() : nullptr;
    glm::vec4 uv = sp ? sp->uv() : glm::vec4(0, 0, 1, 1);
    Emitter e{d, toScreen, drawColor(groupAlpha), tex};
    if (e.color.a <= 0.0f) return;

    // Fits the sprite inside the rectangle, centred: a square sprite in a 200 x 100 element has
    // aspect 1 against 2, so it is drawn 100 wide, from x = 50 to 150.
    if (preserveAspect && sp && imageType != ImageType::Sliced) {
        glm::vec2 s = sp->size();
        if (s.x > 0 && s.y > 0) {
            float w = r.z - r.x, h = r.w - r.y;
            float aspect = s.x / s.y;
            if (w / h > aspect) {
                float nw = h * aspect, cx = (r.x + r.z) * 0.5f;
                r.x = cx - nw * 0.5f;
                r.z = cx + nw * 0.5f;
            } else {
                float nh = w / aspect, cy = (r.y + r.w) * 0.5f;
                r.y = cy - nh * 0.5f;
                r.w = cy + nh * 0.5f;
            }
        }
    }

    // A sliced image whose sprite has no border falls through to the single quad below.
    if (imageType == ImageType::Sliced && sp && sp->border() != glm::vec4(0.0f)) {
        glm::vec4 b = sp->border() * (100.0f / sp->pixelsPerUnit()); // left, bottom, right, top in canvas units
        float w = r.z - r.x, h = r.w - r.y;
        // Borders wider than the element shrink in proportion instead of overlapping.
        float sx = (b.x + b.z) > w ? w / (b.x + b.z) : 1.0f, sy = (b.y + b.w) > h ? h / (b.y + b.w) : 1.0f;
        // Borders of 30 and 30 in an element 40 wide give sx = 2/3, so each takes 20 and the
        // middle column vanishes.
        float xs[4] = {r.x, r.x + b.x * sx, r.z - b.z * sx, r.z};
        float ys[4] = {r.y, r.y + b.y * sy, r.w - b.w * sy, r.w};
        glm::vec4 px = sp->rect();
        float tw = float(tex->width()), th = float(tex->height());
        // The inner cuts use the border in texture pixels, without sx or sy, so a shrunken border
        // still shows all of its artwork.
        float us[4] = {uv.x, (px.x + sp->border().x) / tw, (px.x + px.z - sp->border().z) / tw, uv.z};
        float vs[4] = {uv.y, (px.y + sp->border().y) / th, (px.y + px.w - sp->border().w) / th, uv.w};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !fillCenter) continue;
                e.quad({xs[i], ys[j], xs[i + 1], ys[j + 1]}, {us[i], vs[j], us[i + 1], vs[j + 1]});
            }
        return;
    }

    if (imageType != ImageType::Filled) {
        e.quad(r, uv);
        return;
    }

    float f = fillAmount_;
    if (f <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        int k = fillMethod == FillMethod::Horizontal ? 0 : 1;
        glm::vec4 q = r, t = uv;
        float lo = k == 0 ? r.x : r.y, hi = k == 0 ? r.z : r.w;
        float ulo = k == 0 ? uv.x : uv.y, uhi = k == 0 ? uv.z : uv.w;
        // Position and uv are cut by the same fraction, so the image is uncovered rather than
        // squeezed. At 0.25 of a 200 wide element, origin 0 shows 0 to 50 and origin 1 shows 150
        // to 200.
        float cut = lo + (hi - lo) * f, ucut = ulo + (uhi - ulo) * f;
        if (fillOrigin == 1) {
            cut = hi - (hi - lo) * f;
            ucut = uhi - (uhi - ulo) * f;
            (k == 0 ? q.x : q.y) = cut;
            (k == 0 ? t.x : t.y) = ucut;
        } else {
            (k == 0 ? q.z : q.w) = cut;
            (k == 0 ? t.z : t.w) = ucut;
        }
        e.quad(q, t);
        return;
    }

    // Radial: a fan from the centre (or a corner or an edge's middle) over the swept angle.
    // Angles are measured in the rectangle's own 0..1 square, so a fill sweeps evenly however
    // wide the element is.
    const glm::vec2 rlo(r.x, r.y), rhi(r.z, r.w);
    const glm::vec2 lo(0.0f), hi(1.0f);
    glm::vec2 c;
    float start = 0.0f, total = 360.0f;
    const float deg = glm::pi<float>() / 180.0f;
    // Wraps any origin into 0..3, negatives included: 5 becomes 1 and -1 becomes 3.
    int o = ((fillOrigin % 4) + 4) % 4;
    if (fillMethod == FillMethod::Radial360) {
        c = (lo + hi) * 0.5f;
        const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        // Angles run counter-clockwise from the right, so -90 points at the bottom edge, which is
        // origin 0.
        start = starts[o];
        total = 360.0f;
    } else if (fillMethod == FillMethod::Radial180) {
        const glm::vec2 centres[4] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
        const float starts[4] = {180.0f, 90.0f, 0.0f, -90.0f};
        c = lerp2(lo, hi, centres[o]);
        start = starts[o];
        total = 180.0f;
    } else {
        const glm::vec2 centres[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
        const float starts[4] = {90.0f, 0.0f, -90.0f, 180.0f};
        c = lerp2(lo, hi, centres[o]);
        start = starts[o];
        total = 90.0f;
    }
    // Clockwise sweeps turn the negative way (y is up). Counter-clockwise partial sweeps of
    // 90 and 180 degrees start from the other edge, as the big engines draw them.
    float dir = fillClockwise ? -1.0f : 1.0f;
    if (!fillClockwise && fillMethod != FillMethod::Radial360) start -= total;
    // For Radial360 from the bottom, clockwise at 0.25, the sweep is -90 to -180. The ends are
    // swapped to ascending order, and the lower-left corner at -135 falls inside, giving the fan
    // centre, bottom middle, corner and left middle.
    float a0 = start, a1 = start + dir * total * f;
    if (a1 < a0) std::swap(a0, a1);
    std::vector<float> angles{a0};
    // Add the rectangle's corners that fall inside the sweep so its edges stay straight.
    const glm::vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    for (const auto& k : corners) {
        glm::vec2 v = k - c;
        // A corner that is itself the fan's centre has no direction.
        if (glm::length(v) < 1e-5f) continue;
        float a = std::atan2(v.y, v.x) / deg;
        // atan2 gives -180..180 while a sweep may reach from -450 to 540, so each corner is tried
        // at several whole turns. The small margin keeps a corner at either end from being added
        // twice.
        for (int wrap = -2; wrap <= 2; ++wrap) {
            float aw = a + 360.0f * float(wrap);
            if (aw > a0 + 1e-4f && aw < a1 - 1e-4f) angles.push_back(aw);
        }
    }
    angles.push_back(a1);
    std::sort(angles.begin(), angles.end());
    auto uvAt = [&](const glm::vec2& t) { return glm::vec2(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y); };
    std::vector<Vertex2D> verts;
    std::vector<std::uint32_t> idx;
    auto push = [&](const glm::vec2& p) {
        Vertex2D v{};
        // Only here does the unit square stretch to the element's real rectangle.
        v.position = e.screen(rlo + (rhi - rlo) * p);
        v.uv = uvAt(p);
        // Clamped before the conversion so that colours outside 0..1 cannot wrap round in a byte;
        // adding 0.5 rounds, so 0.5 becomes 128.
        for (int k = 0; k < 4; ++k) v.color[k] = std::uint8_t(std::clamp(e.color[k], 0.0f, 1.0f) * 255.0f + 0.5f);
        v.glyph = 0.0f;
        verts.push_back(v);
    };
    push(c);
    for (float a : angles) push(exitPoint(c, a * deg, lo, hi));
    // Vertex 0 is the centre, and each triangle joins it to two neighbouring edge points, which is
    // why the angles had to be sorted.
    for (std::uint32_t i = 1; i + 1 < verts.size(); ++i) idx.insert(idx.end(), {0u, i, i + 1});
    d.triangles(verts.data(), int(verts.size()), idx.data(), int(idx.size()), tex);
}

} // namespace gs
