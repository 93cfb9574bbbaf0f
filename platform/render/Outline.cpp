/*
 * Registers the outline with RenderSystem while it is enabled; registered_ stops repeated calls
 * from adding or removing it twice, and the destructor removes one still registered.
 */
#include "platform/render/Outline.h"

#include "platform/render/RenderSystem.h"

namespace gs {

GS_REGISTER_COMPONENT(Outline)

void Outline::Reflect(TypeBuilder<Outline>& t) {
    t.field("outlineColor", &Outline::outlineColor).field("outlineWidth", &Outline::outlineWidth);
}

Outline::~Outline() {
    if (registered_) RenderSystem::remove(this);
}
void Outline::OnEnable() {
    if (!registered_) RenderSystem::add(this);
    registered_ = true;
}
void Outline::OnDisable() {
    if (registered_) RenderSystem::remove(this);
    registered_ = false;
}

} // namespace gs
