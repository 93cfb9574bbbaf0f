/*
 * Stores twist and swing limits and copies them into a cone-twist JointSettings when setup() is
 * called. Each limit setter stores its value and then calls changed(). The swing axis has no field
 * here; it lives in the base class as the secondary axis.
 */
#include "platform/physics/CharacterJoint.h"

namespace gs {

GS_REGISTER_COMPONENT(CharacterJoint)

void CharacterJoint::Reflect(TypeBuilder<CharacterJoint>& t) {
    using GetV = glm::vec3 (CharacterJoint::*)() const;
    using SetV = void (CharacterJoint::*)(const glm::vec3&);
    using GetF = float (CharacterJoint::*)() const;
    using SetF = void (CharacterJoint::*)(float);
    t.property("swingAxis", GetV(&CharacterJoint::swingAxis), SetV(&CharacterJoint::swingAxis))
        .property("lowTwistLimit", GetF(&CharacterJoint::lowTwistLimit), SetF(&CharacterJoint::lowTwistLimit))
        .property("highTwistLimit", GetF(&CharacterJoint::highTwistLimit), SetF(&CharacterJoint::highTwistLimit))
        .property("swing1Limit", GetF(&CharacterJoint::swing1Limit), SetF(&CharacterJoint::swing1Limit))
        .property("swing2Limit", GetF(&CharacterJoint::swing2Limit), SetF(&CharacterJoint::swing2Limit));
}

void CharacterJoint::lowTwistLimit(float v) {
    lowTwist_ = v;
    changed();
}
void CharacterJoint::highTwistLimit(float v) {
    highTwist_ = v;
    changed();
}
void CharacterJoint::swing1Limit(float v) {
    swing1_ = v;
    changed();
}
void CharacterJoint::swing2Limit(float v) {
    swing2_ = v;
    changed();
}

// Sets the kind and the four limits only, and leaves the rest of JointSettings at its defaults.
// The limits go over unconverted, so an untouched joint hands on a twist from -20 to 70 and 40 for
// both swings.
JointSettings CharacterJoint::setup() const {
    JointSettings s;
    s.kind = JointSettings::Kind::ConeTwist;
    s.lowTwist = lowTwist_;
    s.highTwist = highTwist_;
    s.swing1 = swing1_;
    s.swing2 = swing2_;
    return s;
}

} // namespace gs
