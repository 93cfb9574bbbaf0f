#pragma once
// A walking capsule moved by code rather than by forces: Move slides along walls, climbs steps
// up to `stepOffset` and slopes up to `slopeLimit`, and reports what it touched. The capsule
// stays upright whatever the transform's rotation. Other bodies see it as an immovable capsule;
// ray casts hit it like any collider.

#include "platform/physics/Collider.h"

namespace gs {

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) { return CollisionFlags(int(a) | int(b)); }
inline CollisionFlags operator&(CollisionFlags a, CollisionFlags b) { return CollisionFlags(int(a) & int(b)); }
inline bool any(CollisionFlags f) { return int(f) != 0; }

class CharacterController : public Collider {
    GS_COMPONENT(CharacterController, gs::Collider)
public:
    // Moves by `motion` (world units, this frame's share) and returns where the capsule touched.
    CollisionFlags Move(const glm::vec3& motion);
    // Moves at `speed` units per second horizontally with gravity; true when grounded.
    bool SimpleMove(const glm::vec3& speed);

    bool isGrounded() const { return any(flags_ & CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    // The motion of the last Move divided by the frame time.
    glm::vec3 velocity() const { return velocity_; }

    glm::vec3 center() const { return center_; }
    void center(const glm::vec3& v);
    float height() const { return height_; }
    void height(float v);
    float radius() const { return radius_; }
    void radius(float v);
    float slopeLimit = 45.0f;
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;

    ColliderGeometry geometry() const override;

private:
    glm::vec3 center_{0.0f};
    float height_ = 2.0f;
    float radius_ = 0.5f;
    CollisionFlags flags_ = CollisionFlags::None;
    glm::vec3 velocity_{0.0f};
    float fallSpeed_ = 0.0f; // SimpleMove's gravity
};

} // namespace gs

GS_ENUM_NAMES(gs::CollisionFlags, {"None", 0}, {"Sides", 1}, {"Above", 2}, {"Below", 4})
