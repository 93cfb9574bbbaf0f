/*
 * Lists the marker with RenderSystem from enable to disable; registered_ pairs each add with a
 * single remove.
 */
#include "platform/render/MinimapMarker.h"

#include "platform/render/RenderSystem.h"

namespace gs {

GS_REGISTER_COMPONENT(MinimapMarker)

void MinimapMarker::Reflect(TypeBuilder<MinimapMarker>& t) {
    t.field("color", &MinimapMarker::color)
        .field("size", &MinimapMarker::size)
        .field("visible", &MinimapMarker::visible)
        .method("Hide", &MinimapMarker::Hide)
        .method("Show", &MinimapMarker::Show);
}

MinimapMarker::~MinimapMarker() {
    // A marker can be destroyed while still enabled, and draw() in Minimap dereferences the listed
    // pointers.
    if (registered_) RenderSystem::remove(this);
}
void MinimapMarker::OnEnable() {
    if (!registered_) RenderSystem::add(this);
    registered_ = true;
}
void MinimapMarker::OnDisable() {
    if (registered_) RenderSystem::remove(this);
    registered_ = false;
}

} // namespace gs
