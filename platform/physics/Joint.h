#pragma once
// Joints tie a rigid body (the one on the joint's object) to `connectedBody`, or to the world
// when none is given. The anchor and axes are in the joint object's local space and are fixed
// at the pose both bodies have when the joint is made.

#include <glm/vec3.hpp>

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace gs {

class Rigidbody;
struct JointConstraint;

// What a joint asks of the physics world.
struct JointSettings {
    enum class Kind { Fixed, Hinge, ConeTwist };
    Kind kind = Kind::Fixed;
    bool useLimits = false;
    float minAngle = 0.0f, maxAngle = 0.0f;  // hinge, degrees
    float lowTwist = 0.0f, highTwist = 0.0f; // cone twist, degrees about `axis`
    float swing1 = 0.0f, swing2 = 0.0f;      // about the swing axis and the axis across both
};

class Joint : public Component {
    GS_COMPONENT(Joint, gs::Component)
public:
    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void connectedBody(Rigidbody* rb);
    glm::vec3 anchor() const { return anchor_; }
    void anchor(const glm::vec3& v);
    glm::vec3 axis() const { return axis_; }
    void axis(const glm::vec3& v);
    glm::vec3 secondaryAxis() const { return secondaryAxis_; }
    void secondaryAxis(const glm::vec3& v);
    bool enableCollision() const { return enableCollision_; }
    void enableCollision(bool v);

    virtual JointSettings setup() const = 0;

    bool live() const { return registered_; }
    void OnActiveChanged(bool active) override;
    void OnDestroy() override;

protected:
    Joint();
    void changed();

private:
    // Scene data refers to the connected body by reference.
    Ref<Rigidbody> connectedBodyRef() const { return connectedBody_; }
    void connectedBodyRefSet(Ref<Rigidbody> rb) { connectedBody(rb.get()); }

private:
    friend class PhysicsWorld;
    Ref<Rigidbody> connectedBody_;
    glm::vec3 anchor_{0.0f};
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    glm::vec3 secondaryAxis_{0.0f, 1.0f, 0.0f};
    bool enableCollision_ = false;
    bool registered_ = false;
    bool dirty_ = false;
    std::unique_ptr<JointConstraint> constraint_;
};

} // namespace gs
