/*
 * Converts the frame's screen rectangle from pixels into the 0 to 1 fractions of a camera
 * viewport, once at Start and again in each LateUpdate.
 */
#include "frontend/WeaponDisplayView.h"

#include <algorithm>

#include "platform/render/Screen.h"

GS_REGISTER_COMPONENT(WeaponDisplayView)

void WeaponDisplayView::Reflect(gs::TypeBuilder<WeaponDisplayView>& t) {
    t.field("viewCamera", &WeaponDisplayView::viewCamera).field("frame", &WeaponDisplayView::frame);
}

void WeaponDisplayView::Start() {
    if (!frame) frame = GetComponent<gs::RectTransform>();
    LateUpdate();
}

void WeaponDisplayView::LateUpdate() {
    if (!viewCamera || !frame) return;
    // The minimum of 1 avoids dividing by zero; an edge at 960 on a 1920 wide screen gives 0.5.
    const float w = float(std::max(1, gs::Screen::width())), h = float(std::max(1, gs::Screen::height()));
    const glm::vec4 r = frame->screenRect();
    viewCamera->rect = {std::clamp(r.x / w, 0.f, 1.f), std::clamp(r.y / h, 0.f, 1.f), std::clamp(r.z / w, 0.f, 1.f),
                        std::clamp(r.w / h, 0.f, 1.f)};
}
