#pragma once
// Marks the object the console's "aim" turns instead of the main camera itself (a rig whose
// camera sits on a child). Without one, "aim" turns the main camera's own transform.

#include "platform/core/Reflection.h"

namespace gs {

class AimRoot : public Component {
    GS_COMPONENT(AimRoot, Component)
};

} // namespace gs
