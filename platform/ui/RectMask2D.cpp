/*
 * Registers the mask component, which has no fields to reflect.
 */
#include "platform/ui/RectMask2D.h"

namespace gs {

GS_REGISTER_COMPONENT(RectMask2D)

void RectMask2D::Reflect(TypeBuilder<RectMask2D>&) {}

} // namespace gs
