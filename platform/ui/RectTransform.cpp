/*
 * Computes a UI element's rectangle from its parent's and keeps its Transform in step with its
 * anchored position. Sizes are worked out on demand by walking up the parents, while positions are
 * cached: sync compares the Transform with what it last wrote and decides which side has changed.
 * Reads of position, corners or screen hits call sync first, so they see moves made since the last
 * layout. While the world is building, the setters only store values and OnBuilt does the first
 * placement.
 */
#include "platform/ui/RectTransform.h"

#include <glm/mat4x4.hpp>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"

namespace gs {

GS_REGISTER_COMPONENT(RectTransform)

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    using R = RectTransform;
    // Getters and setters share their names, so this parameter type and the casts below pick the
    // overload.
    auto v2get = [](glm::vec2 (R::*g)() const) { return g; };
    t.property("anchorMin", v2get(&R::anchorMin), static_cast<void (R::*)(const glm::vec2&)>(&R::anchorMin))
        .property("anchorMax", v2get(&R::anchorMax), static_cast<void (R::*)(const glm::vec2&)>(&R::anchorMax))
        .property("pivot", v2get(&R::pivot), static_cast<void (R::*)(const glm::vec2&)>(&R::pivot))
        .property("sizeDelta", v2get(&R::sizeDelta), static_cast<void (R::*)(const glm::vec2&)>(&R::sizeDelta))
        .property("anchoredPosition", v2get(&R::anchoredPosition),
                  static_cast<void (R::*)(const glm::vec2&)>(&R::anchoredPosition));
}

RectTransform* RectTransform::of(const GameObject* g) { return g ? g->GetComponent<RectTransform>() : nullptr; }

RectTransform* RectTransform::ensure(GameObject* g) {
    if (auto* r = of(g)) return r;
    return g->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? of(p->gameObject()) : nullptr;
}

Canvas* RectTransform::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

// A root canvas supplies its own size and ends the recursion. Otherwise the anchors' share of the
// parent is added to sizeDelta_: anchors 0 to 1 in a parent 1280 wide with a delta of -40 give
// 1240. Without a parent rectangle, sizeDelta_ is the whole size.
glm::vec2 RectTransform::size() const {
    if (auto* c = gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) return c->size();
    RectTransform* p = parentRect();
    glm::vec2 parentSize = p ? p->size() : glm::vec2(0.0f);
    return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

glm::vec4 RectTransform::rect() const {
    glm::vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// The point in the parent's local space that anchored_ is measured from. It lies between the
// anchors at the pivot's fraction: in a parent rectangle (-640, -360, 1280, 720), both anchors at
// (1, 1) give (640, 360).
glm::vec2 RectTransform::anchorRef() const {
    RectTransform* p = parentRect();
    if (!p) return {0.0f, 0.0f};
    glm::vec4 pr = p->rect();
    glm::vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return {pr.x + pr.z * a.x, pr.y + pr.w * a.y};
}

void RectTransform::sync() const {
    if (auto* c = gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) return; // the canvas places itself
    Transform* t = transform();
    glm::vec3 lp = t->localPosition();
    glm::vec2 cur(lp.x, lp.y);
    glm::vec2 ref = anchorRef();
    // Until placed_ is set, anchored_ wins over whatever the Transform holds. Later, with ref_ at
    // 640 and anchored_ at -20, written_ is 620; a tween to 600 makes anchored_ -40, and a
    // reference that then moves to 700 puts the element at 660.
    if (!placed_) {
        placed_ = true;
    } else if (cur != written_) {
        // Someone moved the Transform (a tween, game code): that is the new anchored position,
        // measured from the reference point it was placed against.
        anchored_ = cur - ref_;
    } else if (ref == ref_) {
        return;
    }
    ref_ = ref;
    written_ = ref + anchored_;
    if (written_ != cur) t->localPosition({written_.x, written_.y, lp.z});
    // Read back because the test above is for exact equality; a value stored slightly differently
    // would look like an outside move.
    written_ = glm::vec2(t->localPosition());
}

glm::vec2 RectTransform::anchoredPosition() const {
    if (!World::get().building()) sync();
    return anchored_;
}

void RectTransform::anchoredPosition(const glm::vec2& v) {
    anchored_ = v;
    // Makes sync take the new value; otherwise a pending Transform move would overwrite it.
    placed_ = false;
    if (!World::get().building()) sync();
}

glm::vec3 RectTransform::anchoredPosition3D() const {
    glm::vec2 a = anchoredPosition();
    return {a.x, a.y, transform()->localPosition().z};
}

void RectTransform::anchoredPosition3D(const glm::vec3& v) {
    glm::vec3 lp = transform()->localPosition();
    // Depth goes first, since sync carries the Transform's current z along when it writes x and y.
    transform()->localPosition({lp.x, lp.y, v.z});
    anchoredPosition({v.x, v.y});
}

void RectTransform::anchorMin(const glm::vec2& v) {
    // Takes in a pending Transform move against the old reference before the anchors shift it. The
    // Transform itself follows at the next sync.
    if (!World::get().building()) sync();
    anchorMin_ = v;
}
void RectTransform::anchorMax(const glm::vec2& v) {
    if (!World::get().building()) sync();
    anchorMax_ = v;
}
void RectTransform::pivot(const glm::vec2& v) {
    if (!World::get().building()) sync();
    pivot_ = v;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
    RectTransform* p = parentRect();
    glm::vec2 parentSize = p ? p->size() : glm::vec2(0.0f);
    int i = axis == Axis::Horizontal ? 0 : 1;
    // The inverse of size(): for a width of 1240 in a 1280 parent with anchors 0 and 1, the delta
    // becomes -40.
    sizeDelta_[i] = s - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    sync();
    glm::vec4 r = rect();
    glm::mat4 m = transform()->localToWorldMatrix();
    glm::vec2 c[4] = {{r.x, r.y}, {r.x, r.y + r.w}, {r.x + r.z, r.y + r.w}, {r.x + r.z, r.y}};
    for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(c[i], 0.0f, 1.0f));
}

// Upright box around the corners, so a rotated element gets a box larger than itself.
glm::vec4 RectTransform::screenRect() const {
    glm::vec3 c[4];
    GetWorldCorners(c);
    glm::vec2 lo(c[0]), hi(c[0]);
    for (auto& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 RectTransform::ScreenToLocal(const glm::vec2& screen) const {
    sync();
    glm::mat4 inv = transform()->worldToLocalMatrix();
    // The screen point is a line through the canvas plane; UI lies in z = 0 of every element,
    // and rotations about x or y are not used on screen-space canvases.
    glm::vec4 p = inv * glm::vec4(screen, 0.0f, 1.0f);
    return {p.x, p.y};
}

// Tested in local space, so rotation and scale need no extra care. Points on the edges count as
// inside.
bool RectTransform::ContainsScreenPoint(const glm::vec2& screen) const {
    glm::vec2 l = ScreenToLocal(screen);
    glm::vec4 r = rect();
    return l.x >= r.x && l.y >= r.y && l.x <= r.x + r.z && l.y <= r.y + r.w;
}

} // namespace gs
