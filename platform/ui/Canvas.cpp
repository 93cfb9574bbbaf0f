/*
 * Keeps a list of enabled canvases and fits root canvases to the screen. OnEnable and OnDisable
 * maintain the list, rootCanvases filters and sorts it, and layout writes the transform and
 * rectangle from scaleFactor and size. A canvas below another one stays on the list but is neither
 * laid out nor returned as a root.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

namespace gs {

GS_REGISTER_COMPONENT(Canvas)

namespace {
std::vector<Canvas*>& live() {
    static std::vector<Canvas*> v;
    return v;
}
} // namespace

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("scaleWithScreenSize", &Canvas::scaleWithScreenSize)
        .field("constantScaleFactor", &Canvas::constantScaleFactor)
        .field("sortingOrder", &Canvas::sortingOrder);
}

// Erasing a pointer that is not on the list does nothing, so this can follow OnDisable; it keeps a
// dangling entry out of the list.
Canvas::~Canvas() {
    auto& v = live();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Canvas::Awake() { RectTransform::ensure(gameObject()); }

void Canvas::OnEnable() {
    auto& v = live();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Canvas::OnDisable() {
    auto& v = live();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

float Canvas::scaleFactor() const {
    if (!scaleWithScreenSize) return std::max(1e-4f, constantScaleFactor);
    float w = float(Screen::width()), h = float(Screen::height());
    float rw = std::max(1.0f, referenceResolution.x), rh = std::max(1.0f, referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms makes doubling and halving cancel out. A 2560 x 720 screen against 1280
    // x 720 gives 1 and 0, so a match of 0.5 yields 2^0.5, about 1.41.
    float lw = std::log2(w / rw), lh = std::log2(h / rh);
    return std::exp2(lw + (lh - lw) * m);
}

glm::vec2 Canvas::size() const {
    float s = scaleFactor();
    return {float(Screen::width()) / s, float(Screen::height()) / s};
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::layout() {
    if (!isRootCanvas()) return;
    float s = scaleFactor();
    Transform* t = transform();
    glm::vec3 pos(float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f, 0.0f);
    if (t->position() != pos) t->position(pos);
    if (t->rotation() != glm::quat(1, 0, 0, 0)) t->rotation(glm::quat(1, 0, 0, 0));
    glm::vec3 sc(s, s, 1.0f);
    if (t->localScale() != sc) t->localScale(sc);
    if (auto* r = RectTransform::of(gameObject())) {
        r->pivot({0.5f, 0.5f});
        r->anchorMin({0.5f, 0.5f});
        r->anchorMax({0.5f, 0.5f});
        // size() divides by the same scale that was set above, so the rectangle times the scale
        // covers the screen's pixels again.
        r->sizeDelta(size());
    }
}

std::vector<Canvas*> Canvas::rootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : live())
        if (c->enabled() && c->gameObject()->activeInHierarchy() && c->isRootCanvas()) out.push_back(c);
    // The sort is stable, so canvases with equal sortingOrder keep their list order; enabling one
    // again puts it behind its equals.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

} // namespace gs
