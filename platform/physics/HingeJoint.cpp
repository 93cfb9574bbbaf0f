/*
 * Holds a hinge's limit switch and two angles and hands them to the physics world as a
 * JointSettings when setup() is called. Each setter stores its value before calling changed(), so
 * a registered joint is reported with the new value already in place.
 */
#include "platform/physics/HingeJoint.h"

namespace gs {

GS_REGISTER_COMPONENT(HingeJoint)

void HingeJoint::Reflect(TypeBuilder<HingeJoint>& t) {
    using GetF = float (HingeJoint::*)() const;
    using SetF = void (HingeJoint::*)(float);
    using GetB = bool (HingeJoint::*)() const;
    using SetB = void (HingeJoint::*)(bool);
    t.property("useLimits", GetB(&HingeJoint::useLimits), SetB(&HingeJoint::useLimits))
        .property("minLimit", GetF(&HingeJoint::minLimit), SetF(&HingeJoint::minLimit))
        .property("maxLimit", GetF(&HingeJoint::maxLimit), SetF(&HingeJoint::maxLimit));
}

void HingeJoint::useLimits(bool v) {
    useLimits_ = v;
    changed();
}
void HingeJoint::minLimit(float v) {
    min_ = v;
    changed();
}
void HingeJoint::maxLimit(float v) {
    max_ = v;
    changed();
}

JointSettings HingeJoint::setup() const {
    JointSettings s;
    // The kind must be set, since JointSettings defaults to Fixed.
    s.kind = JointSettings::Kind::Hinge;
    s.useLimits = useLimits_;
    s.minAngle = min_;
    s.maxAngle = max_;
    return s;
}

} // namespace gs
