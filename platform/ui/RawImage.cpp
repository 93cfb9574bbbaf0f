/*
 * Draws one textured quad over the element's rectangle, taking the corners through the given
 * matrix and the tint from drawColor. Without a RectTransform it draws nothing.
 */
#include "platform/ui/RawImage.h"

#include "platform/render/Draw2D.h"
#include "platform/ui/RectTransform.h"

namespace gs {

GS_REGISTER_COMPONENT(RawImage)

void RawImage::Reflect(TypeBuilder<RawImage>& t) { t.field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect); }

void RawImage::populate(Draw2D& d, const glm::mat4& m, float, float groupAlpha) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    glm::vec4 r = rt->rect();
    auto at = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    glm::vec2 p[4] = {at(r.x, r.y), at(r.x + r.z, r.y), at(r.x + r.z, r.y + r.w), at(r.x, r.y + r.w)};
    glm::vec4 u = uvRect;
    // Same corner order as p, so a uvRect of (0.5, 0, 0.5, 1) stretches the texture's right half
    // over the element.
    glm::vec2 t[4] = {{u.x, u.y}, {u.x + u.z, u.y}, {u.x + u.z, u.y + u.w}, {u.x, u.y + u.w}};
    d.quad(p, t, drawColor(groupAlpha), texture.get());
}

} // namespace gs
