/*
 * Lays a string out as glyph quads and draws them in the element's rectangle. layoutFor gathers
 * the inputs of a layout into a key, and asks the shared shaper for a new one only when that key
 * differs from the last. The preferred sizes and populate both go through it, so measuring and
 * drawing at the same scale share one result. Layout works in screen pixels with y growing
 * downwards; populate turns that into positions on the canvas and applies colour, which is not
 * part of the key.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Draw2D.h"
#include "platform/text/TextShaper.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextEngine.h"

namespace gs {

GS_REGISTER_COMPONENT(Text)

void Text::Reflect(TypeBuilder<Text>& t) {
    // The casts pick the getter and the setter out of the two overloads named text.
    t.property("text", static_cast<const std::string& (Text::*)() const>(&Text::text),
               static_cast<void (Text::*)(std::string)>(&Text::text))
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("lineSpacing", &Text::lineSpacing)
        .field("supportRichText", &Text::supportRichText)
        .field("horizontalOverflow", &Text::horizontalOverflow)
        .field("verticalOverflow", &Text::verticalOverflow)
        .field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .field("resizeTextMinSize", &Text::resizeTextMinSize)
        .field("resizeTextMaxSize", &Text::resizeTextMaxSize)
        .field("font", &Text::font)
        .field("language", &Text::language);
}

Text::Text() { color_ = {0.196f, 0.196f, 0.196f, 1.0f}; }

// The returned reference is to the single cached layout, so a later call with another scale or
// changed text overwrites what the caller holds.
const TextLayout& Text::layoutFor(float scale) {
    RectTransform* rt = rectTransform();
    glm::vec2 size = rt ? rt->size() : glm::vec2(0.0f);
    Key k;
    k.text = text_;
    // Sizes are rounded to whole pixels and kept at 1 or more: fontSize 14 at scale 1.5 gives 21.
    k.px = std::max(1, int(std::lround(float(fontSize) * scale)));
    k.boxW = std::max(0, int(std::lround(size.x * scale)));
    k.boxH = std::max(0, int(std::lround(size.y * scale)));
    k.align = int(alignment);
    k.spacing = lineSpacing;
    k.rich = supportRichText;
    k.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    k.fit = resizeTextForBestFit;
    k.minPx = std::max(1, int(std::lround(float(resizeTextMinSize) * scale)));
    k.maxPx = std::max(1, int(std::lround(float(resizeTextMaxSize) * scale)));
    k.language = language;
    // A language change raises this number, which makes the cached key differ without anyone
    // having to visit the texts.
    k.generation = TextEngine::generation();
    if (hasLayout_ && k == key_) return layout_;
    key_ = k;
    hasLayout_ = true;

    TextStyle st;
    st.boxWidth = float(k.boxW);
    st.boxHeight = float(k.boxH);
    st.wrap = k.wrap;
    int a = k.align;
    // The anchors run row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2 gives Right and 5
    // / 3 = 1 gives Middle.
    st.hAlign = a % 3 == 0 ? TextHAlign::Left : a % 3 == 1 ? TextHAlign::Center : TextHAlign::Right;
    st.vAlign = a / 3 == 0 ? TextVAlign::Upper : a / 3 == 1 ? TextVAlign::Middle : TextVAlign::Lower;
    st.lineSpacing = lineSpacing;
    // White marks quads without a colour of their own. populate swaps in the element's colour, so
    // fades and tints need no new layout.
    st.color = {255, 255, 255, 255};
    st.richText = supportRichText;
    st.language = language;
    auto run = [&](int px) {
        st.fontSize = px;
        layout_ = TextEngine::shaper().layout(text_, st);
        usedPx_ = px;
    };
    // A box without area can't be fitted to, so it falls through to the plain font size.
    if (k.fit && k.boxW > 0 && k.boxH > 0) {
        // The largest size that fits, trying from the top down. Cutting a long word between
        // letters fits too, but reads badly: a smaller size that keeps words whole comes first.
        int lo = std::min(k.minPx, k.maxPx), hi = std::max(k.minPx, k.maxPx);
        // With 10 to 60 the sizes tried are 60, 53, 47, 42, 37, 33 and then each one below. If
        // none fits, the loop ends on the smallest size and that layout stays.
        for (int px = hi; px >= lo; --px) {
            run(px);
            if (layout_.height <= float(k.boxH) + 0.5f && layout_.width <= float(k.boxW) + 0.5f && !layout_.brokeWords) break;
            if (px - lo > 24) px -= (px - lo) / 8; // big ranges: coarse steps first
        }
    } else {
        run(k.px);
    }
    return layout_;
}

// Measured in pixels at the root canvas scale, then divided back to canvas units. The current
// rectangle still counts as the box, so wrapping and best fit affect the result.
float Text::preferredWidth() {
    Canvas* c = canvas();
    float s = c ? c->rootCanvas()->scaleFactor() : 1.0f;
    return layoutFor(s).width / s;
}

float Text::preferredHeight() {
    Canvas* c = canvas();
    float s = c ? c->rootCanvas()->scaleFactor() : 1.0f;
    return layoutFor(s).height / s;
}

void Text::populate(Draw2D& d, const glm::mat4& m, float scale, float groupAlpha) {
    if (text_.empty()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    glm::vec4 base = drawColor(groupAlpha);
    if (base.a <= 0.0f) return;
    const TextLayout& lay = layoutFor(scale);
    glm::vec4 r = rt->rect();
    // Must follow layoutFor and come before the glyph calls, whose page numbers refer to this
    // atlas.
    d.setGlyphAtlas(&TextEngine::atlas());

    // Upright text at the canvas scale maps layout pixels 1:1 onto screen pixels: snap the
    // box to whole pixels so glyphs stay crisp. Scaled or turned text goes through the matrix.
    bool upright = std::abs(m[0][0] - scale) < 1e-3f && std::abs(m[1][1] - scale) < 1e-3f && std::abs(m[0][1]) < 1e-5f &&
                   std::abs(m[1][0]) < 1e-5f;
    // The top left corner: r.y is the bottom edge and r.w the height, and layout coordinates are
    // counted down from here.
    glm::vec2 origin = glm::vec2(m * glm::vec4(r.x, r.y + r.w, 0.0f, 1.0f));
    origin = glm::round(origin);
    auto toScreen = [&](float x, float y) {
        if (upright) return glm::vec2(origin.x + x, origin.y - y);
        // Layout pixels go back to canvas units before the matrix scales them again: at scale 2, x
        // = 30 is 15 units from the left edge.
        return glm::vec2(m * glm::vec4(r.x + x / scale, r.y + r.w - y / scale, 0.0f, 1.0f));
    };
    const float boxH = float(key_.boxH);
    const bool truncate = verticalOverflow == VerticalWrapMode::Truncate;
    for (std::size_t li = 0; li < lay.lines.size(); ++li) {
        const TextLine& line = lay.lines[li];
        // The first line is drawn even when the box is lower than one line, so a tight box doesn't
        // blank the text.
        if (truncate && li > 0) {
            float top = line.baseline - lay.ascent, bottom = top + lay.lineHeight;
            // One pixel of slack absorbs rounding. In a box 40 high, 18 pixel lines starting at 0
            // end at 18, 36 and 54, so the third is dropped. The top test matters for middle and
            // lower alignment, where lines can stick out above.
            if (bottom > boxH + 1.0f || top < -1.0f) continue; // whole lines only, as the big engines cut
        }
        for (int q = line.firstQuad; q < line.firstQuad + line.quadCount; ++q) {
            const TextQuad& g = lay.quads[std::size_t(q)];
            glm::vec4 c;
            if (g.color == TextColor{255, 255, 255, 255})
                c = base;
            else {
                // A colour tag replaces the element's own colour but still takes the tint and
                // fade, and its alpha is multiplied by the final alpha.
                glm::vec4 tinted = tint() * fadeColor();
                c = {g.color.r / 255.0f * tinted.r, g.color.g / 255.0f * tinted.g, g.color.b / 255.0f * tinted.b,
                     g.color.a / 255.0f * base.a};
            }
            // Positions and texture coordinates list the corners in the same order; change both
            // together or the glyphs come out flipped.
            glm::vec2 p[4] = {toScreen(g.x0, g.y1), toScreen(g.x1, g.y1), toScreen(g.x1, g.y0), toScreen(g.x0, g.y0)};
            glm::vec2 t[4] = {{g.u0, g.v1}, {g.u1, g.v1}, {g.u1, g.v0}, {g.u0, g.v0}};
            d.glyph(p, t, c, g.page);
        }
    }
}

} // namespace gs
