/*
 * Reports a joint's activation, edits and removal to the physics world. Each setter stores its
 * value and calls changed(), which passes the news on only while the joint is registered, so
 * values set earlier wait in the fields until activation. Activation makes the same jointChanged
 * call as an edit.
 */
#include "platform/physics/Joint.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace gs {

GS_REGISTER_COMPONENT(Joint)

void Joint::Reflect(TypeBuilder<Joint>& t) {
    using GetV = glm::vec3 (Joint::*)() const;
    using SetV = void (Joint::*)(const glm::vec3&);
    using GetB = bool (Joint::*)() const;
    using SetB = void (Joint::*)(bool);
    t.property("connectedBody", &Joint::connectedBodyRef, &Joint::connectedBodyRefSet)
        .property("anchor", GetV(&Joint::anchor), SetV(&Joint::anchor))
        .property("axis", GetV(&Joint::axis), SetV(&Joint::axis))
        .property("enableCollision", GetB(&Joint::enableCollision), SetB(&Joint::enableCollision));
}

Joint::Joint() = default;

Joint::~Joint() {
    // Still set only when neither deactivation nor OnDestroy came first.
    if (registered_) {
        registered_ = false;
        PhysicsWorld::get().jointGone(this);
    }
}

void Joint::changed() {
    if (registered_) PhysicsWorld::get().jointChanged(this);
}

void Joint::connectedBody(Rigidbody* rb) {
    connectedBody_.reset(rb);
    changed();
}

void Joint::anchor(const glm::vec3& v) {
    anchor_ = v;
    changed();
}

void Joint::axis(const glm::vec3& v) {
    axis_ = v;
    changed();
}

void Joint::secondaryAxis(const glm::vec3& v) {
    secondaryAxis_ = v;
    changed();
}

void Joint::enableCollision(bool v) {
    enableCollision_ = v;
    changed();
}

void Joint::OnActiveChanged(bool active) {
    // A repeated notification stops here, so the world is not told twice of the same activation or
    // removal.
    if (active == registered_) return;
    registered_ = active;
    if (active)
        PhysicsWorld::get().jointChanged(this);
    else
        PhysicsWorld::get().jointGone(this);
}

void Joint::OnDestroy() {
    if (!registered_) return;
    registered_ = false;
    PhysicsWorld::get().jointGone(this);
}

} // namespace gs
