#pragma once
// A body moved by the physics simulation (or, when kinematic, by its transform, pushing dynamic
// bodies out of its way). Its shape is every collider on its object and on children that have no
// rigid body of their own. Forces added during a frame act over the next fixed step.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace gs {

struct PhysicsBody;

// Values as the big engines number them, so scene data written for them reads the same.
enum class ForceMode : int { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

class Rigidbody : public Component {
    GS_COMPONENT(Rigidbody, gs::Component)
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void mass(float v);
    float drag() const { return drag_; }
    void drag(float v);
    float angularDrag() const { return angularDrag_; }
    void angularDrag(float v);
    bool useGravity() const { return useGravity_; }
    void useGravity(bool v);
    bool isKinematic() const { return isKinematic_; }
    void isKinematic(bool v);
    bool freezeRotation() const { return freezeRotation_; }
    void freezeRotation(bool v);

    glm::vec3 velocity() const;
    void velocity(const glm::vec3& v);
    // Radians per second about each world axis.
    glm::vec3 angularVelocity() const;
    void angularVelocity(const glm::vec3& v);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 worldCenterOfMass() const;
    // Kinematic bodies: go there during the next step (dynamic bodies are teleported).
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
    // A blast at `explosionPosition`: the force falls off linearly from full strength at the
    // centre to nothing at `explosionRadius` (measured to the nearest point of the body's
    // colliders; a radius of 0 means full force at any distance, and bodies beyond the radius
    // feel nothing). It pushes along the line from the centre, lowered by `upwardsModifier`
    // for the direction only, to the centre of mass.
    void AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnActiveChanged(bool active) override;
    void OnDestroy() override;
    bool live() const { return registered_; }

private:
    friend class PhysicsWorld;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    bool registered_ = false;
    bool dirty_ = false;

    glm::vec3 velocity_{0.0f}; // until the body exists
    glm::vec3 angularVelocity_{0.0f};
    std::unique_ptr<PhysicsBody> body_;
};

} // namespace gs

GS_ENUM_NAMES(gs::ForceMode, {"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 5})
