/*
 * Holds a sphere's centre and radius and hands them out as a ColliderGeometry, while each setter
 * stores its value before calling shapeChanged, so that geometry() already gives the new shape.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace gs {

GS_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    using Get = glm::vec3 (SphereCollider::*)() const;
    using Set = void (SphereCollider::*)(const glm::vec3&);
    using GetF = float (SphereCollider::*)() const;
    using SetF = void (SphereCollider::*)(float);
    t.property("center", Get(&SphereCollider::center), Set(&SphereCollider::center))
        .property("radius", GetF(&SphereCollider::radius), SetF(&SphereCollider::radius));
}

void SphereCollider::center(const glm::vec3& v) {
    center_ = v;
    shapeChanged();
}

void SphereCollider::radius(float v) {
    // The sign is dropped: -0.5 is stored as 0.5.
    radius_ = std::abs(v);
    shapeChanged();
}

ColliderGeometry SphereCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Sphere;
    g.center = center_;
    g.radius = radius_;
    return g;
}

} // namespace gs
