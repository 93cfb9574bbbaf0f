/*
 * Keeps a local centre and full size, calls shapeChanged() after each set, and derives half
 * extents only when geometry() is asked.
 */
#include "platform/physics/BoxCollider.h"

namespace gs {

GS_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    using Get = glm::vec3 (BoxCollider::*)() const;
    using Set = void (BoxCollider::*)(const glm::vec3&);
    t.property("center", Get(&BoxCollider::center), Set(&BoxCollider::center))
        .property("size", Get(&BoxCollider::size), Set(&BoxCollider::size));
}

void BoxCollider::center(const glm::vec3& v) {
    center_ = v;
    shapeChanged();
}

void BoxCollider::size(const glm::vec3& v) {
    // Keeps the half extents from going negative: a size of (-2, 1, 3) ends up as (1, 0.5, 1.5) in
    // geometry().
    size_ = glm::abs(v);
    shapeChanged();
}

ColliderGeometry BoxCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.center = center_;
    g.halfExtents = size_ * 0.5f;
    return g;
}

} // namespace gs
