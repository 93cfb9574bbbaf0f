#pragma once
// A body that goes limp. Each bone carries its own rigid body, collider and joint; while the
// ragdoll is off the bodies are kinematic and follow the animated bones (so ray casts still hit
// the limbs), and switching it on hands the bones to the simulation and stops the animators.
//
// Ragdoll::Build makes the bodies for a skeleton built in code (the art generators use it).

#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"

namespace gs {

class Rigidbody;

struct RagdollBone {
    enum class Joint { Cone, Hinge };
    std::string bone;   // path below the ragdoll's object ("Hips/Spine"); empty: the object itself
    std::string parent; // the bone it hangs from; empty for the first body
    ColliderGeometry::Kind shape = ColliderGeometry::Kind::Capsule;
    glm::vec3 center{0.0f}; // in the bone's space
    float radius = 0.1f;
    float height = 0.4f; // capsule, along `axis`
    int axis = 1;
    glm::vec3 size{0.2f}; // box
    float mass = 5.0f;
    std::string tag; // given to the bone's object when not empty ("Zombie_Head")
    Joint joint = Joint::Cone;
    glm::vec3 jointAxis{1.0f, 0.0f, 0.0f};
    glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
    float lowLimit = -20.0f, highLimit = 20.0f; // twist (cone) or bend (hinge), degrees
    float swing1 = 30.0f, swing2 = 30.0f;
};

class Ragdoll : public Component {
    GS_COMPONENT(Ragdoll, gs::Component)
public:
    bool ragdollEnabled() const { return on_; }
    void SetRagdoll(bool on);
    void EnableRagdoll() { SetRagdoll(true); }
    void DisableRagdoll() { SetRagdoll(false); }

    // Every rigid body below the ragdoll's object.
    std::vector<Rigidbody*> bodies() const;

    // Adds colliders, kinematic rigid bodies and joints to the named bones under `root`, and a
    // Ragdoll component to `root`. Bones that cannot be found are skipped with a log line.
    static Ragdoll* Build(GameObject* root, const std::vector<RagdollBone>& bones);

private:
    bool on_ = false;
};

} // namespace gs
