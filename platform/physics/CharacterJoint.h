#pragma once
// A ball joint with limits, as ragdoll limbs use: twist about `axis` between the low and high
// limits, swing about `swingAxis` up to swing1Limit and across both axes up to swing2Limit.

#include "platform/physics/Joint.h"

namespace gs {

class CharacterJoint : public Joint {
    GS_COMPONENT(CharacterJoint, gs::Joint)
public:
    glm::vec3 swingAxis() const { return secondaryAxis(); }
    void swingAxis(const glm::vec3& v) { secondaryAxis(v); }
    float lowTwistLimit() const { return lowTwist_; }
    void lowTwistLimit(float v);
    float highTwistLimit() const { return highTwist_; }
    void highTwistLimit(float v);
    float swing1Limit() const { return swing1_; }
    void swing1Limit(float v);
    float swing2Limit() const { return swing2_; }
    void swing2Limit(float v);

    JointSettings setup() const override;

private:
    float lowTwist_ = -20.0f;
    float highTwist_ = 70.0f;
    float swing1_ = 40.0f;
    float swing2_ = 40.0f;
};

} // namespace gs
