#pragma once
// A capsule: a cylinder with half-sphere caps along one local axis (`direction` 0 X, 1 Y, 2 Z).
// `height` counts the caps; a height below the diameter makes a sphere.

#include "platform/physics/Collider.h"

namespace gs {

class CapsuleCollider : public Collider {
    GS_COMPONENT(CapsuleCollider, gs::Collider)
public:
    glm::vec3 center() const { return center_; }
    void center(const glm::vec3& v);
    float radius() const { return radius_; }
    void radius(float v);
    float height() const { return height_; }
    void height(float v);
    int direction() const { return direction_; }
    void direction(int axis);

    ColliderGeometry geometry() const override;

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace gs
