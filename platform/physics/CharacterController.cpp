#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace gs {

GS_REGISTER_COMPONENT(CharacterController)

void CharacterController::Reflect(TypeBuilder<CharacterController>& t) {
    using GetV = glm::vec3 (CharacterController::*)() const;
    using SetV = void (CharacterController::*)(const glm::vec3&);
    using GetF = float (CharacterController::*)() const;
    using SetF = void (CharacterController::*)(float);
    t.property("center", GetV(&CharacterController::center), SetV(&CharacterController::center))
        .property("height", GetF(&CharacterController::height), SetF(&CharacterController::height))
        .property("radius", GetF(&CharacterController::radius), SetF(&CharacterController::radius))
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("skinWidth", &CharacterController::skinWidth)
        .field("minMoveDistance", &CharacterController::minMoveDistance)
        .method("Move", &CharacterController::Move)
        .method("SimpleMove", &CharacterController::SimpleMove);
}

void CharacterController::center(const glm::vec3& v) {
    center_ = v;
    shapeChanged();
}

void CharacterController::height(float v) {
    height_ = std::abs(v);
    shapeChanged();
}

void CharacterController::radius(float v) {
    radius_ = std::abs(v);
    shapeChanged();
}

ColliderGeometry CharacterController::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.center = center_;
    g.radius = radius_;
    g.height = std::max(height_, 2.0f * radius_);
    g.axis = 1;
    g.upright = true;
    return g;
}

namespace {

// Sweeps of the capsule: solid colliders only, never the capsule itself, layers as the matrix says.
struct CapsuleSweep : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self;
    int layer;
    const btCollisionObject* hitObject = nullptr;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
    CapsuleSweep(const btCollisionObject* s, int l) : self(s), layer(l) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self) return false;
        auto* b = static_cast<PhysicsBody*>(o->getUserPointer());
        if (!b || b->trigger) return false;
        return PhysicsWorld::get().layersCollide(layer, b->layer);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hitObject = r.m_hitCollisionObject;
        point = r.m_hitPointLocal;
        normal =
            normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct Penetrations : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    int layer;
    btVector3 push{0, 0, 0};
    Penetrations(const btCollisionObject* s, int l) : self(s), layer(l) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self) return false;
        auto* b = static_cast<PhysicsBody*>(o->getUserPointer());
        if (!b || b->trigger) return false;
        return PhysicsWorld::get().layersCollide(layer, b->layer);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper*,
                             int, int) override {
        float d = float(cp.getDistance());
        if (d >= 0.0f) return 0;
        // The normal points from the other body to the capsule when the capsule is body 0.
        btVector3 n = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        btVector3 p = n * -d;
        // Keep the deepest push along each direction rather than summing overlapping contacts.
        for (int i = 0; i < 3; ++i)
            if (std::abs(p[i]) > std::abs(push[i])) push[i] = p[i];
        return 0;
    }
};

} // namespace

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
    PhysicsWorld& pw = PhysicsWorld::get();
    pw.flush();
    Transform* t = transform();
    glm::vec3 start = t->position();
    CollisionFlags flags = CollisionFlags::None;
    PhysicsBody* body = ownBody();
    if (!live() || !body || !body->inWorld || !shape() || !shape()->shape) {
        // Without a shape in the world it only moves.
        t->position(start + motion);
        float dt = Time::deltaTime();
        if (dt > 0.0f) velocity_ = motion / dt;
        flags_ = flags;
        return flags;
    }
    if (glm::length(motion) < minMoveDistance) {
        velocity_ = glm::vec3(0.0f);
        return flags_;
    }
    auto* capsule = static_cast<btConvexShape*>(shape()->shape.get());
    btCollisionObject* self = body->object.get();
    int layer = gameObject()->layer();
    glm::vec3 offset = shape()->offset;
    glm::vec3 pos = start + offset; // capsule centre
    float skin = std::max(0.001f, skinWidth);
    float cosSlope = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));

    auto place = [&](const glm::vec3& p) { self->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(p))); };

    // Out of anything the capsule was left overlapping (a door swung into it, a spawn inside).
    for (int i = 0; i < 4; ++i) {
        place(pos);
        Penetrations pen(self, layer);
        pw.world()->contactTest(self, pen);
        if (pen.push.length2() < 1e-10f) break;
        pos += toGlm(pen.push) * 1.01f;
    }

    // Moves the capsule along `delta` until it touches something; returns the unit normal of
    // what it touched (or zero) and leaves a skin's gap. `contact` receives the touching point.
    auto sweep = [&](glm::vec3& p, const glm::vec3& delta, glm::vec3* contact = nullptr) -> glm::vec3 {
        float len = glm::length(delta);
        if (len < 1e-7f) return glm::vec3(0.0f);
        glm::vec3 dir = delta / len;
        CapsuleSweep cb(self, layer);
        btTransform from(btQuaternion::getIdentity(), toBt(p));
        btTransform to(btQuaternion::getIdentity(), toBt(p + dir * (len + skin)));
        pw.world()->convexSweepTest(capsule, from, to, cb, 0.0f);
        if (!cb.hitObject) {
            p += delta;
            return glm::vec3(0.0f);
        }
        float travel = std::max(0.0f, float(cb.m_closestHitFraction) * (len + skin) - skin);
        p += dir * std::min(travel, len);
        if (contact) *contact = toGlm(cb.point);
        glm::vec3 n = toGlm(cb.normal);
        float nl = glm::length(n);
        return nl > 1e-6f ? n / nl : -dir;
    };

    glm::vec3 side(motion.x, 0.0f, motion.z);
    float up = std::max(motion.y, 0.0f);
    float down = std::max(-motion.y, 0.0f);
    float feet = pos.y - 0.5f * std::max(height_, 2.0f * radius_) * std::abs(t->lossyScale().y);

    // Up (the climb plus room to step over a low ledge), sideways sliding along what it meets,
    // then down by what the step lifted plus the fall asked for. Returns false when it ended up
    // standing on something higher than a step: a ledge to be walked into, not onto.
    auto attempt = [&](glm::vec3& p, CollisionFlags& f, float step) -> bool {
        f = CollisionFlags::None;
        float before = p.y;
        glm::vec3 n = sweep(p, glm::vec3(0.0f, up + step, 0.0f));
        if (n.y < -0.5f) f = f | CollisionFlags::Above;
        float raised = std::max(0.0f, p.y - before - up);

        glm::vec3 remaining = side;
        for (int i = 0; i < 4 && glm::length(remaining) > 1e-6f; ++i) {
            glm::vec3 from = p;
            glm::vec3 hit = sweep(p, remaining);
            if (hit == glm::vec3(0.0f)) break;
            remaining -= p - from;
            f = f | (hit.y >= cosSlope ? CollisionFlags::Below : CollisionFlags::Sides);
            if (hit.y < -0.5f) f = f | CollisionFlags::Above;
            glm::vec3 plane = hit;
            if (hit.y < cosSlope) {
                // Too steep to walk: treat it as a wall.
                plane.y = 0.0f;
                float pl = glm::length(plane);
                plane = pl > 1e-6f ? plane / pl : glm::vec3(0.0f);
            }
            // What is left of the request, along the surface met; in a corner it turns back: stop.
            remaining = remaining - plane * glm::dot(remaining, plane);
            if (glm::dot(remaining, side) <= 0.0f) break;
        }

        float drop = raised + down;
        if (drop <= 0.0f) return true;
        glm::vec3 contact(0.0f);
        glm::vec3 hit = sweep(p, glm::vec3(0.0f, -drop, 0.0f), &contact);
        if (hit == glm::vec3(0.0f)) return true;
        f = f | (hit.y >= cosSlope ? CollisionFlags::Below : CollisionFlags::Sides);
        return step <= 0.0f || contact.y <= feet + up + step + 0.01f;
    };

    // Walking tries with and without the step: the step wins when it is a real step and gets
    // at least as far (a raised capsule meets a high ledge's edge early with its round bottom).
    glm::vec3 flat = pos;
    attempt(flat, flags, 0.0f);
    if (glm::length(side) > 1e-6f && stepOffset > 0.0f) {
        glm::vec3 stepped = pos;
        CollisionFlags stepFlags;
        auto across = [&](const glm::vec3& p) { return glm::dot(glm::vec3(p.x - pos.x, 0.0f, p.z - pos.z), side); };
        if (attempt(stepped, stepFlags, stepOffset) && across(stepped) >= across(flat) - 1e-5f) {
            flat = stepped;
            flags = stepFlags;
        }
    }
    pos = flat;

    place(pos);
    pw.world()->updateSingleAabb(self);
    glm::vec3 end = pos - offset;
    t->position(end);
    body->version = t->version();
    float dt = Time::deltaTime();
    if (dt > 0.0f) velocity_ = (end - start) / dt;
    flags_ = flags;
    return flags;
}

bool CharacterController::SimpleMove(const glm::vec3& speed) {
    float dt = Time::deltaTime();
    if (isGrounded()) fallSpeed_ = 0.0f;
    fallSpeed_ += PhysicsWorld::get().gravity().y * dt;
    glm::vec3 v(speed.x, fallSpeed_, speed.z);
    Move(v * dt);
    return isGrounded();
}

} // namespace gs
