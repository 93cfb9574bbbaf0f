/*
 * Keeps the settings of one simulated body and passes them, with forces and velocities, to its
 * Bullet body. The component holds its own copy of each setting, so setters work before a body
 * exists; PhysicsWorld is told of changes and applies them when it flushes. Calls that need the
 * Bullet body get it through liveBody(), which flushes first and may return null. Velocities have
 * two homes: the Bullet body while it is in the world, and velocity_ and angularVelocity_
 * otherwise. OnActiveChanged() moves the component in and out of the world and saves the
 * velocities on the way out.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace gs {

GS_REGISTER_COMPONENT(Rigidbody)

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    using GetF = float (Rigidbody::*)() const;
    using SetF = void (Rigidbody::*)(float);
    using GetB = bool (Rigidbody::*)() const;
    using SetB = void (Rigidbody::*)(bool);
    using GetV = glm::vec3 (Rigidbody::*)() const;
    using SetV = void (Rigidbody::*)(const glm::vec3&);
    // Getter and setter share one name, so the casts are needed to pick the overload.
    t.property("mass", GetF(&Rigidbody::mass), SetF(&Rigidbody::mass))
        .property("drag", GetF(&Rigidbody::drag), SetF(&Rigidbody::drag))
        .property("angularDrag", GetF(&Rigidbody::angularDrag), SetF(&Rigidbody::angularDrag))
        .property("useGravity", GetB(&Rigidbody::useGravity), SetB(&Rigidbody::useGravity))
        .property("isKinematic", GetB(&Rigidbody::isKinematic), SetB(&Rigidbody::isKinematic))
        .property("freezeRotation", GetB(&Rigidbody::freezeRotation), SetB(&Rigidbody::freezeRotation))
        .property("velocity", GetV(&Rigidbody::velocity), SetV(&Rigidbody::velocity))
        .property("angularVelocity", GetV(&Rigidbody::angularVelocity), SetV(&Rigidbody::angularVelocity))
        .method("WakeUp", &Rigidbody::WakeUp)
        .method("Sleep", &Rigidbody::Sleep);
}

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // The world may still know this object if neither OnActiveChanged(false) nor OnDestroy() ran.
    // Each of the three clears registered_, so rigidbodyGone() is called once per registration.
    if (registered_) {
        registered_ = false;
        PhysicsWorld::get().rigidbodyGone(this);
    }
}

namespace {
// The colliders below `rb` decide again which body they belong to.
void touchColliders(Rigidbody* rb) {
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>())
        if (c->live()) PhysicsWorld::get().colliderChanged(c);
}

// Gives the Bullet body only when it can be acted on: the component is live and the body is in the
// world. The unique_ptr comes by reference because flush() may create the body, so it has to be
// looked at after the flush and not before.
btRigidBody* liveBody(const Rigidbody* rb, const std::unique_ptr<PhysicsBody>& body) {
    if (!rb->live()) return nullptr;
    PhysicsWorld::get().flush();
    return body && body->inWorld ? body->rigid() : nullptr;
}
} // namespace

void Rigidbody::OnActiveChanged(bool active) {
    if (active == registered_) return;
    registered_ = active;
    if (active) {
        PhysicsWorld::get().rigidbodyChanged(this);
        // Colliders that were live before this body may belong to another one or to none, so they
        // are asked again.
        touchColliders(this);
    } else {
        // Must come before rigidbodyGone(): afterwards the velocities are read from these two
        // fields.
        if (body_ && body_->inWorld) {
            PhysicsWorld::get().settleVelocity(body_.get());
            velocity_ = toGlm(body_->rigid()->getLinearVelocity());
            angularVelocity_ = toGlm(body_->rigid()->getAngularVelocity());
        }
        PhysicsWorld::get().rigidbodyGone(this);
    }
}

void Rigidbody::OnDestroy() {
    if (!registered_) return;
    registered_ = false;
    PhysicsWorld::get().rigidbodyGone(this);
}

void Rigidbody::mass(float v) {
    // Bullet takes a mass of zero to mean a static body, so mass(0) stores 1e-7 instead.
    mass_ = std::max(v, 1e-7f);
    if (registered_) PhysicsWorld::get().rigidbodyChanged(this);
}

void Rigidbody::drag(float v) {
    // Negative damping would add speed, so it is cut to zero.
    drag_ = std::max(v, 0.0f);
    if (registered_) PhysicsWorld::get().rigidbodyChanged(this);
}

void Rigidbody::angularDrag(float v) {
    angularDrag_ = std::max(v, 0.0f);
    if (registered_) PhysicsWorld::get().rigidbodyChanged(this);
}

void Rigidbody::useGravity(bool v) {
    if (useGravity_ == v) return;
    useGravity_ = v;
    if (btRigidBody* b = liveBody(this, body_); b && !isKinematic_) {
        int f = b->getFlags();
        // The flag keeps Bullet from giving the body the world's gravity again, for example when
        // it is added to the world. The body's own gravity is a separate value, so both are set.
        b->setFlags(v ? (f & ~BT_DISABLE_WORLD_GRAVITY) : (f | BT_DISABLE_WORLD_GRAVITY));
        b->setGravity(v ? toBt(PhysicsWorld::get().gravity()) : btVector3(0, 0, 0));
        // A sleeping body would otherwise stay where it is, even with its gravity just switched
        // on.
        b->activate(true);
    }
}

void Rigidbody::isKinematic(bool v) {
    if (isKinematic_ == v) return;
    isKinematic_ = v;
    // Without registration the stored flag is enough; OnActiveChanged(true) announces the body
    // later.
    if (!registered_) return;
    // Mesh colliders change between mesh and hull; everything else switches in place.
    bool meshes = false;
    if (body_)
        for (Collider* c : body_->children)
            if (c->geometry().kind == ColliderGeometry::Kind::Mesh) meshes = true;
    if (meshes)
        touchColliders(this);
    else
        PhysicsWorld::get().kinematicChanged(this);
}

void Rigidbody::freezeRotation(bool v) {
    freezeRotation_ = v;
    // A zero angular factor stops torques from turning the body but leaves the spin it already
    // has, so that is cleared too.
    if (btRigidBody* b = liveBody(this, body_)) {
        b->setAngularFactor(v ? 0.0f : 1.0f);
        if (v) b->setAngularVelocity(btVector3(0, 0, 0));
    }
}

glm::vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = liveBody(this, body_)) {
        PhysicsWorld::get().settleVelocity(body_.get());
        return toGlm(b->getLinearVelocity());
    }
    return velocity_;
}

void Rigidbody::velocity(const glm::vec3& v) {
    // Kept even when no body can take it, so a velocity set on an inactive object is what the
    // getter returns. A kinematic body in the world ignores it.
    velocity_ = v;
    if (btRigidBody* b = liveBody(this, body_); b && !isKinematic_) {
        b->setLinearVelocity(toBt(v));
        b->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = liveBody(this, body_)) {
        PhysicsWorld::get().settleVelocity(body_.get());
        return toGlm(b->getAngularVelocity());
    }
    return angularVelocity_;
}

void Rigidbody::angularVelocity(const glm::vec3& v) {
    angularVelocity_ = v;
    if (btRigidBody* b = liveBody(this, body_); b && !isKinematic_) {
        b->setAngularVelocity(toBt(v));
        b->activate(true);
    }
}

glm::vec3 Rigidbody::position() const { return transform()->position(); }
glm::quat Rigidbody::rotation() const { return transform()->rotation(); }

glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = liveBody(this, body_)) {
        // Bullet's centre is good only while the transform has the version the body recorded.
        // After a move it is worked out from the transform and the stored offset, or from the
        // position alone when there is no body.
        if (body_->transform->version() == body_->version) return toGlm(b->getCenterOfMassPosition());
    }
    glm::vec3 offset = body_ ? body_->offset : glm::vec3(0.0f);
    return transform()->position() + transform()->rotation() * offset;
}

void Rigidbody::MovePosition(const glm::vec3& p) { transform()->position(p); }
void Rigidbody::MoveRotation(const glm::quat& q) { transform()->rotation(q); }

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    btRigidBody* b = liveBody(this, body_);
    if (!b || isKinematic_) return;
    btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(f); break;
        // Bullet divides a force by the mass, so multiplying first cancels it: an acceleration of
        // 2 on a mass of 5 becomes a force of 10 and still gives 2.
        case ForceMode::Acceleration: b->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: b->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + f); break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) { AddForce(transform()->rotation() * force, mode); }

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    btRigidBody* b = liveBody(this, body_);
    if (!b || isKinematic_) return;
    btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        // Inverting the inverse inertia gives the inertia tensor, the rotational counterpart of
        // multiplying by mass, so the torque is read as an angular acceleration.
        case ForceMode::Acceleration: b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t); break;
    }
    b->activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    btRigidBody* b = liveBody(this, body_);
    if (!b || isKinematic_) return;
    btVector3 f = toBt(force);
    // Bullet wants the point as an offset from the centre of mass; the offset is what turns part
    // of the push into spin.
    btVector3 rel = toBt(position) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: b->applyForce(f, rel); break;
        case ForceMode::Acceleration: b->applyForce(f * mass_, rel); break;
        case ForceMode::Impulse: b->applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: b->applyImpulse(f * mass_, rel); break;
    }
    b->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, const glm::vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    btRigidBody* b = liveBody(this, body_);
    if (!b || isKinematic_) return;
    glm::vec3 com = toGlm(b->getCenterOfMassPosition());
    // Distance to the body's surface, so that a large body is hit by a blast at its edge.
    float distance = glm::length(com - center);
    // With colliders, the nearest one replaces the distance to the centre of mass; the large start
    // value loses to the first of them.
    if (!body_->children.empty()) {
        distance = 1e30f;
        for (Collider* c : body_->children) distance = std::min(distance, glm::length(c->ClosestPoint(center) - center));
    }
    float falloff = 1.0f;
    if (radius > 0.0f) {
        if (distance > radius) return;
        // With radius 10 and distance 2.5 the falloff is 0.75, so a force of 400 pushes with 300.
        // At exactly the radius it is 0.
        falloff = 1.0f - distance / radius;
    }
    // Lowering the origin tilts the push upwards. A body 3 to the side at the same height, with a
    // modifier of 4, is pushed along (3, 4) / 5, that is 0.6 sideways and 0.8 up.
    glm::vec3 from = center - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 dir = com - from;
    float len = glm::length(dir);
    // With the origin on the centre of mass there is no direction to normalise, so the push goes
    // straight up.
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(dir * (explosionForce * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = liveBody(this, body_);
    // Kinematic bodies and those outside the world count as awake.
    if (!b || isKinematic_) return false;
    return b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (btRigidBody* b = liveBody(this, body_); b && !isKinematic_) {
        // Cleared first, so that the body does not carry on with its old motion when it wakes.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = liveBody(this, body_); b && !isKinematic_) b->activate(true);
}

} // namespace gs
