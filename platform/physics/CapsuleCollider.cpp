/*
 * Holds a capsule's local measures, brought into range as they are set, and turns them into a
 * ColliderGeometry on request. Each setter stores its value before calling shapeChanged(), so
 * whoever reads the geometry in answer sees the new one.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace gs {

GS_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    using Get = glm::vec3 (CapsuleCollider::*)() const;
    using Set = void (CapsuleCollider::*)(const glm::vec3&);
    using GetF = float (CapsuleCollider::*)() const;
    using SetF = void (CapsuleCollider::*)(float);
    using GetI = int (CapsuleCollider::*)() const;
    using SetI = void (CapsuleCollider::*)(int);
    // The casts pick the getter or the setter out of each pair of overloads.
    t.property("center", Get(&CapsuleCollider::center), Set(&CapsuleCollider::center))
        .property("radius", GetF(&CapsuleCollider::radius), SetF(&CapsuleCollider::radius))
        .property("height", GetF(&CapsuleCollider::height), SetF(&CapsuleCollider::height))
        .property("direction", GetI(&CapsuleCollider::direction), SetI(&CapsuleCollider::direction));
}

void CapsuleCollider::center(const glm::vec3& v) {
    center_ = v;
    shapeChanged();
}

void CapsuleCollider::radius(float v) {
    radius_ = std::abs(v);
    shapeChanged();
}

void CapsuleCollider::height(float v) {
    height_ = std::abs(v);
    shapeChanged();
}

void CapsuleCollider::direction(int axis) {
    // Keeps the axis a valid vector index: 5 becomes 2 and -1 becomes 0.
    direction_ = std::clamp(axis, 0, 2);
    shapeChanged();
}

ColliderGeometry CapsuleCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.center = center_;
    g.radius = radius_;
    // Raised here and not in the setters, so radius and height can be set in either order: radius
    // 0.5 with height 0.6 gives 1.0, while height() still returns 0.6.
    g.height = std::max(height_, 2.0f * radius_);
    g.axis = direction_;
    return g;
}

} // namespace gs
