#pragma once
// Welds two bodies together at their current relative pose.

#include "platform/physics/Joint.h"

namespace gs {

class FixedJoint : public Joint {
    GS_COMPONENT(FixedJoint, gs::Joint)
public:
    JointSettings setup() const override { return {}; }
};

} // namespace gs
