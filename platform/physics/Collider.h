#pragma once
// Base of the shapes that physics, ray casts, triggers and the navigation bake see. A collider
// joins the physics world while it is enabled and its object is active in the hierarchy. With a
// Rigidbody on its object or a parent it moves with that body; without one it is static scenery
// that still follows its transform when the transform is moved.
//
// Triggers report contacts to `OnTriggerEnter` / `OnTriggerExit` of every component of both
// objects, as long as one of the two colliders belongs to a rigid body or is a character
// controller (two pieces of scenery never touch).

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/Bounds.h"

namespace gs {

class Rigidbody;
struct PhysicsBody;
struct ColliderShape;

// Triangles of a mesh collider, in its object's local space. A triangle's front face is the one
// from which its corners run clockwise; cross(b - a, c - a) points out of that face.
struct ColliderMesh {
    std::vector<glm::vec3> vertices;
    std::vector<unsigned> indices;
};

// What a collider is, in its transform's local space before scale.
struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float height = 2.0f; // capsule, caps included
    int axis = 1;        // capsule axis: 0 X, 1 Y, 2 Z
    std::shared_ptr<const ColliderMesh> mesh;
    bool convex = false;
    bool upright = false; // a character capsule ignores the transform's rotation
};

class Collider : public Component {
    GS_COMPONENT(Collider, gs::Component)
public:
    ~Collider() override;

    bool enabled() const { return enabled_; }
    void enabled(bool value);
    bool isTrigger() const { return isTrigger_; }
    void isTrigger(bool value);

    // The rigid body this collider moves with: the one on its object or the nearest parent.
    Rigidbody* attachedRigidbody() const;

    // World-space box around the collider.
    Bounds bounds() const;
    // The point of the collider nearest to `position` (the position itself when inside).
    glm::vec3 ClosestPoint(const glm::vec3& position) const;

    virtual ColliderGeometry geometry() const = 0;

    // World-space triangles of the collider's surface, fronts facing out (navigation baking).
    void AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const;

    // True while the collider is part of the physics world.
    bool live() const { return registered_ && enabled_; }
    // Every collider of an active object, enabled or not, in the order they arrived.
    static const std::vector<Collider*>& All();

    void OnActiveChanged(bool active) override;
    void OnDestroy() override;

protected:
    Collider();
    // Subclasses call this when their shape changes.
    void shapeChanged();

    // The physics world's state of this collider (platform/physics only).
    PhysicsBody* ownBody() const { return body_.get(); }
    ColliderShape* shape() const { return shape_.get(); }

private:
    friend class PhysicsWorld;
    bool enabled_ = true;
    bool isTrigger_ = false;
    bool registered_ = false;
    bool dirty_ = false;
    Rigidbody* attached_ = nullptr;
    std::unique_ptr<PhysicsBody> body_; // own body (scenery, triggers, characters)
    PhysicsBody* memberOf_ = nullptr;   // a Rigidbody's body this collider shapes
    std::unique_ptr<ColliderShape> shape_;
};

} // namespace gs
