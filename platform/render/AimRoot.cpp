/*
 * Registers a marker component that reflects no properties or methods.
 */
#include "platform/render/AimRoot.h"

namespace gs {

GS_REGISTER_COMPONENT(AimRoot)

void AimRoot::Reflect(TypeBuilder<AimRoot>&) {}

} // namespace gs
