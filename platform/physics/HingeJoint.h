#pragma once
// A hinge about `axis` through the anchor, optionally limited to [minLimit, maxLimit] degrees
// (knees, elbows, doors).

#include "platform/physics/Joint.h"

namespace gs {

class HingeJoint : public Joint {
    GS_COMPONENT(HingeJoint, gs::Joint)
public:
    bool useLimits() const { return useLimits_; }
    void useLimits(bool v);
    float minLimit() const { return min_; }
    void minLimit(float v);
    float maxLimit() const { return max_; }
    void maxLimit(float v);

    JointSettings setup() const override;

private:
    bool useLimits_ = false;
    float min_ = 0.0f;
    float max_ = 0.0f;
};

} // namespace gs
