#pragma once
// A sphere around its centre. Under a non-uniform scale the largest axis sets the radius.

#include "platform/physics/Collider.h"

namespace gs {

class SphereCollider : public Collider {
    GS_COMPONENT(SphereCollider, gs::Collider)
public:
    glm::vec3 center() const { return center_; }
    void center(const glm::vec3& v);
    float radius() const { return radius_; }
    void radius(float v);

    ColliderGeometry geometry() const override;

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

} // namespace gs
