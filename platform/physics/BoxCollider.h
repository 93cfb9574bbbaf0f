#pragma once
// A box around its centre, sized in the object's local units.

#include "platform/physics/Collider.h"

namespace gs {

class BoxCollider : public Collider {
    GS_COMPONENT(BoxCollider, gs::Collider)
public:
    glm::vec3 center() const { return center_; }
    void center(const glm::vec3& v);
    glm::vec3 size() const { return size_; }
    void size(const glm::vec3& v);

    ColliderGeometry geometry() const override;

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

} // namespace gs
