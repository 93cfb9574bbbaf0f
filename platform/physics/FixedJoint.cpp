/*
 * Registers the weld joint with the component system; it adds no reflected properties.
 */
#include "platform/physics/FixedJoint.h"

namespace gs {

GS_REGISTER_COMPONENT(FixedJoint)

void FixedJoint::Reflect(TypeBuilder<FixedJoint>&) {}

} // namespace gs
