/*
 * Finds the main camera's place and look, then tests bodies against a cone around that look.
 */
#include "platform/core/MainView.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace gs {

bool MainView::current(MainView& out) {
    static Ref<GameObject> viewer;
    if (!viewer || !viewer->activeInHierarchy() || viewer->destroyPending())
        viewer = Ref<GameObject>(GameObject::FindWithTag("MainCamera"));
    GameObject* v = viewer.get();
    if (!v) return false;
    out.eye = v->transform()->position();
    out.forward = v->transform()->forward();
    return true;
}

bool MainView::sees(const glm::vec3& body, float nearMetres) const {
    const glm::vec3 d = body - eye;
    const float dist2 = glm::dot(d, d);
    if (dist2 <= nearMetres * nearMetres) return true;
    // Compares a cosine without normalising d; forward must have unit length. A body 10 m away
    // must lie at least 3.4 m along forward.
    return glm::dot(d, forward) >= 0.34f * std::sqrt(dist2);
}

} // namespace gs
