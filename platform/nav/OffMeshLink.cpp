/*
 * Keeps the link registered with NavWorld while the component is active. registered_ records which
 * state it is in, so repeated notices do nothing and each add is matched by one remove.
 */
#include "platform/nav/OffMeshLink.h"

#include "platform/nav/NavWorld.h"

namespace gs {

GS_REGISTER_COMPONENT(OffMeshLink)

void OffMeshLink::Reflect(TypeBuilder<OffMeshLink>& t) {
    t.field("startTransform", &OffMeshLink::startTransform)
        .field("endTransform", &OffMeshLink::endTransform)
        .field("biDirectional", &OffMeshLink::biDirectional)
        .field("activated", &OffMeshLink::activated)
        .field("autoUpdatePositions", &OffMeshLink::autoUpdatePositions);
}

OffMeshLink::~OffMeshLink() {
    if (registered_) NavWorld::get().removeLink(this);
}

void OffMeshLink::OnActiveChanged(bool active) {
    if (active == registered_) return;
    registered_ = active;
    if (active)
        NavWorld::get().addLink(this);
    else
        NavWorld::get().removeLink(this);
}

void OffMeshLink::OnDestroy() {
    if (!registered_) return;
    // Cleared so that the destructor, which tests the same flag, does not remove the link again.
    registered_ = false;
    NavWorld::get().removeLink(this);
}

} // namespace gs
