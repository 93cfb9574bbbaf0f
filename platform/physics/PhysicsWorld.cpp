#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"

namespace gs {

Collider* PhysicsBody::colliderAt(int childIndex) const {
    if (limbs) {
        if (childIndex < 0 || childIndex >= int(limbs->members.size())) return nullptr;
        return limbs->members[std::size_t(childIndex)]->colliderAt(-1);
    }
    if (collider) return collider;
    if (children.empty()) return nullptr;
    if (compound && childIndex >= 0 && childIndex < int(children.size())) return children[std::size_t(childIndex)];
    return children.front();
}

namespace {

// Once this callback is set, Bullet asks it instead of comparing the group and mask bits passed
// when a body is added, so pairAllowed alone decides which pairs form. Objects without a
// PhysicsBody behind them are let through.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<PhysicsBody*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* b = static_cast<PhysicsBody*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        if (!a || !b) return true;
        return PhysicsWorld::get().pairAllowed(a, b);
    }
};

// Kinematic rigid bodies are also marked static: Bullet then leaves them out of its list of
// moving bodies, which it walks several times a step (gravity, forces, sleep, integration) for
// nothing a kinematic body needs; their kinematic flag still rules contacts and the solver, and
// their velocities are saved here (PhysicsWorld::saveKinematicStates). A crowd of hit boxes would
// otherwise cost those walks thousands of cold bodies a step.
constexpr int kKinematicFlags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT;

// Counts the ancestors: a root is 0, its child 1, its grandchild 2. sortDynamics uses this to put
// parents before their children.
int depthOf(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
}

// Starts at the collider's own object and climbs, so the nearest live rigid body wins. One that is
// not live() is passed over and the search goes on to its parent.
Rigidbody* findRigidbody(const Collider* c) {
    for (Transform* t = c->transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->live()) return rb;
    return nullptr;
}

// A compound takes the layer of the rigid body's object, whatever layers its pieces are on. A body
// without a rigid body always has its collider set, so the second line needs no check.
int ownerLayer(const PhysicsBody* b) {
    if (b->rigidbody) return b->rigidbody->gameObject()->layer();
    return b->collider->gameObject()->layer();
}

bool nearlyEqual(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d = glm::abs(a - b);
    return d.x < 1e-5f && d.y < 1e-5f && d.z < 1e-5f;
}

// Whether the body's shapes no longer fit its transform's scale; the scale is worked out only
// after something may have changed it.
bool scaleMayDiffer(PhysicsBody* b) {
    // An equal scale version settles the matter without working out lossyScale. When the version
    // changed but the scale is within 1e-5 on each axis, the new version is stored so that the
    // next call is cheap again. On a real difference it is not stored, so the answer stays true
    // until the body is rebuilt. Scales are compared without sign: a mirrored -1 counts as 1.
    unsigned sv = b->transform->scaleVersion();
    if (sv == b->scaleVersion) return false;
    if (!nearlyEqual(glm::abs(b->transform->lossyScale()), b->scale)) return true;
    b->scaleVersion = sv;
    return false;
}

std::unique_ptr<ColliderShape> buildShape(const Collider* c, bool dynamicBody) {
    ColliderGeometry g = c->geometry();
    auto out = std::make_unique<ColliderShape>();
    glm::vec3 s = glm::abs(c->transform()->lossyScale());
    out->scale = s;
    out->offset = g.center * s;
    switch (g.kind) {
        case ColliderGeometry::Kind::Box: {
            glm::vec3 h = glm::max(g.halfExtents * s, glm::vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(toBt(h));
            // The margin sits inside the box's extents; keep it small against thin boards.
            box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
            out->shape = std::move(box);
            break;
        }
        case ColliderGeometry::Kind::Sphere:
            out->shape = std::make_unique<btSphereShape>(std::max(1e-4f, g.radius * std::max({s.x, s.y, s.z})));
            break;
        case ColliderGeometry::Kind::Capsule: {
            int ax = std::clamp(g.axis, 0, 2);
            float across = 0.0f;
            for (int i = 0; i < 3; ++i)
                if (i != ax) across = std::max(across, s[i]);
            float r = std::max(1e-4f, g.radius * across);
            float h = g.height * s[ax];
            float cyl = std::max(0.0f, h - 2.0f * r);
            if (ax == 0)
                out->shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (ax == 2)
                out->shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else
                out->shape = std::make_unique<btCapsuleShape>(r, cyl);
            break;
        }
        case ColliderGeometry::Kind::Mesh: {
            out->offset = glm::vec3(0.0f);
            if (!g.mesh || g.mesh->indices.size() < 3 || g.mesh->vertices.empty()) return nullptr;
            out->vertices.reserve(g.mesh->vertices.size());
            for (const auto& v : g.mesh->vertices) out->vertices.push_back(toBt(v * s));
            if (g.convex || dynamicBody) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (const auto& v : out->vertices) hull->addPoint(v, false);
                hull->recalcLocalAabb();
                out->shape = std::move(hull);
                break;
            }
            out->indices.reserve(g.mesh->indices.size());
            for (unsigned i : g.mesh->indices) out->indices.push_back(i < g.mesh->vertices.size() ? int(i) : 0);
            out->meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                int(out->indices.size() / 3), out->indices.data(), int(3 * sizeof(int)), int(out->vertices.size()),
                const_cast<btScalar*>(&out->vertices[0].x()), int(sizeof(btVector3)));
            out->shape = std::make_unique<btBvhTriangleMeshShape>(out->meshInterface.get(), true);
            break;
        }
    }
    out->shape->setUserPointer(const_cast<Collider*>(c));
    return out;
}

} // namespace

// Bullet's world with two passes narrowed to what moved: by default it refreshes the box of
// every awake object and saves the pose of every kinematic body each step, and every hit box of
// every zombie is both, moving or not.
class FollowingWorld : public btDiscreteDynamicsWorld {
public:
    FollowingWorld(PhysicsWorld& owner, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                   btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c), owner_(owner) {}
    // Bullet calls this within its step, before it looks for overlapping pairs. Followers had
    // their boxes refreshed in syncTransforms, so just the dynamic and held bodies remain to be
    // done.
    void updateAabbs() override { owner_.refreshBoxes(); }

protected:
    void saveKinematicState(btScalar dt) override { owner_.saveKinematicStates(float(dt)); }
    // By now the step has found its contacts, so owed kinematic velocities can be worked out just
    // for bodies that touch or are joined to something, right before the solver reads them.
    void solveConstraints(btContactSolverInfo& info) override {
        owner_.settleContactVelocities();
        btDiscreteDynamicsWorld::solveConstraints(info);
    }

private:
    PhysicsWorld& owner_;
};

PhysicsWorld& PhysicsWorld::get() {
    static PhysicsWorld* w = new PhysicsWorld; // lives as long as the program, like World
    return *w;
}

PhysicsWorld::PhysicsWorld() {
    // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, written
    // through at start (3.6 MB and 0.8 MB resident). A level keeps far fewer pairs touching;
    // past the pools Bullet takes the rest from the heap, so a crowd only costs what it uses.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 512;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    // Kinematic bodies meet scenery only for triggers; the flag silences Bullet's console warning.
    dispatcher_->setDispatcherFlags(dispatcher_->getDispatcherFlags() | btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    // A moving box's entry is stretched ahead of it by half its size, so a walking body's hit
    // boxes are re-entered every few steps rather than every step.
    broadphase_->setVelocityPrediction(1.0f);
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<FollowingWorld>(*this, dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(toBt(gravity_));
    // Bullet's 10 solver passes leave a fallen body's chain of joints and floor contacts short of
    // converged: what is left over each step keeps the limbs swinging and sliding, so whether a
    // ragdoll ever comes to rest depends on how it happens to land. 20 passes let it settle.
    world_->getSolverInfo().m_numIterations = 20;
    // Scenery is rarely moved; its boxes are updated when it is.
    world_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<PairFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    for (auto& m : collideMask_) m = 0xffffffffu;
    installHooks();
}

void PhysicsWorld::installHooks() {
    if (hooksInstalled_) return;
    hooksInstalled_ = true;
    World::get().addHook(
        FramePhase::FixedStep, [this](float dt) { step(dt); }, 0);
    World::get().addHook(
        FramePhase::AfterFixedStep, [this](float) { dispatchTriggers(); }, 0);
}

// ---- settings ----

void PhysicsWorld::gravity(const glm::vec3& g) {
    gravity_ = g;
    world_->setGravity(toBt(g));
    for (PhysicsBody* b : dynamics_) {
        if (b->rigidbody && b->rigidbody->useGravity()) {
            b->rigid()->setGravity(toBt(g));
            b->rigid()->activate(true);
        }
    }
}

// Layers outside 0 to 31 have no row or bit in the matrix and are taken to collide with
// everything.
bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (collideMask_[a] >> unsigned(b)) & 1u;
}

// The matrix is kept symmetric, so layersCollide may be asked in either order. Ignoring layers 3
// and 5 clears bit 5 (0x20) in row 3 and bit 3 (0x08) in row 5. A layer outside 0 to 31 makes the
// call do nothing.
void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (ignore) {
        collideMask_[a] &= ~(1u << unsigned(b));
        collideMask_[b] &= ~(1u << unsigned(a));
    } else {
        collideMask_[a] |= 1u << unsigned(b);
        collideMask_[b] |= 1u << unsigned(a);
    }
    // Pairs are filtered when they form: enter every body again.
    flush();
    // Works on a copy, because readdBody takes the body out of the list it is in and appends it
    // again.
    auto all = followers_;
    all.insert(all.end(), dynamics_.begin(), dynamics_.end());
    for (PhysicsBody* body : all) readdBody(body);
}

void PhysicsWorld::resetSettings() {
    for (auto& m : collideMask_) m = 0xffffffffu;
    gravity({0.0f, -9.81f, 0.0f});
    flush();
    // A copy here too, for the same reason as in ignoreLayerCollision: the lists change under
    // readdBody.
    auto all = followers_;
    all.insert(all.end(), dynamics_.begin(), dynamics_.end());
    for (PhysicsBody* body : all) readdBody(body);
}

// Decides whether two bodies may form a pair. With a trigger involved, one side must have a body
// by hasBody(), so two plain static ones are not tracked. Without a trigger, one side must be
// dynamic: two kinematic bodies, or a kinematic one and scenery, pass through each other as far as
// Bullet is concerned.
bool PhysicsWorld::pairAllowed(const PhysicsBody* a, const PhysicsBody* b) const {
    if (!layersCollide(a->layer, b->layer)) return false;
    if (a->trigger || b->trigger) return a->hasBody() || b->hasBody();
    return a->kind == PhysicsBody::Kind::Dynamic || b->kind == PhysicsBody::Kind::Dynamic;
}

// ---- registration ----

void PhysicsWorld::registerCollider(Collider* c) {
    // Registering twice leaves one entry but still queues a rebuild.
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
    colliderChanged(c);
}

void PhysicsWorld::unregisterCollider(Collider* c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
    colliderGone(c);
}

// Queues the collider for the next flush. The dirty flag keeps it from being queued twice. The
// body it is part of is queued with it, because that body's Bullet shape points at the shape about
// to be replaced.
void PhysicsWorld::colliderChanged(Collider* c) {
    if (!c->dirty_) {
        c->dirty_ = true;
        dirtyColliders_.push_back(c);
    }
    if (c->memberOf_ && c->memberOf_->rigidbody) rigidbodyChanged(c->memberOf_->rigidbody);
}

void PhysicsWorld::rigidbodyChanged(Rigidbody* rb) {
    if (rb->dirty_) return;
    rb->dirty_ = true;
    dirtyBodies_.push_back(rb);
}

void PhysicsWorld::jointChanged(Joint* j) {
    if (j->dirty_) return;
    j->dirty_ = true;
    dirtyJoints_.push_back(j);
}

void PhysicsWorld::colliderGone(Collider* c) {
    if (c->dirty_) {
        std::replace(dirtyColliders_.begin(), dirtyColliders_.end(), c, static_cast<Collider*>(nullptr));
        c->dirty_ = false;
    }
    if (c->body_) {
        removeBody(c->body_.get());
        c->body_.reset();
    }
    if (PhysicsBody* b = c->memberOf_) {
        // The body's shape must stop using this collider's shape before it goes.
        auto it = std::find(b->children.begin(), b->children.end(), c);
        if (b->compound) unwatchTransform(b, c->transform());
        if (it != b->children.end()) {
            auto* rigid = b->rigid();
            bool wasIn = b->inWorld;
            if (wasIn) leaveBullet(b);
            if (b->compound) {
                int idx = int(it - b->children.begin());
                b->compound->removeChildShapeByIndex(idx);
                // Bullet fills the hole with the last child; mirror it.
                std::swap(b->children[std::size_t(idx)], b->children.back());
                b->children.pop_back();
                if (!b->childVersions.empty()) {
                    std::swap(b->childVersions[std::size_t(idx)], b->childVersions.back());
                    b->childVersions.pop_back();
                }
            } else {
                b->children.clear();
                b->childVersions.clear();
                rigid->setCollisionShape(b->empty.get());
            }
            if (wasIn) enterBullet(b);
        }
        c->memberOf_ = nullptr;
        if (b->rigidbody) rigidbodyChanged(b->rigidbody);
    }
    c->shape_.reset();
    c->attached_ = nullptr;
}

void PhysicsWorld::rigidbodyGone(Rigidbody* rb) {
    if (rb->dirty_) {
        std::replace(dirtyBodies_.begin(), dirtyBodies_.end(), rb, static_cast<Rigidbody*>(nullptr));
        rb->dirty_ = false;
    }
    // Constraints hold references to the Bullet body, so they go before it does.
    removeJointsOf(rb);
    if (rb->body_) {
        // memberOf_ has to be cleared before colliderChanged, which would otherwise put this dying
        // rigid body back into the dirty queue.
        for (Collider* c : rb->body_->children) {
            c->memberOf_ = nullptr;
            colliderChanged(c);
        }
        removeBody(rb->body_.get());
        rb->body_.reset();
    }
    // Also catches colliders that were attached without being pieces of the body, such as triggers
    // and characters. They are queued so that the next flush looks for another rigid body above
    // them.
    for (Collider* c : colliders_)
        if (c->attached_ == rb) {
            c->attached_ = nullptr;
            colliderChanged(c);
        }
}

void PhysicsWorld::jointGone(Joint* j) {
    if (j->dirty_) {
        std::replace(dirtyJoints_.begin(), dirtyJoints_.end(), j, static_cast<Joint*>(nullptr));
        j->dirty_ = false;
    }
    dropConstraint(j);
    joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
}

void PhysicsWorld::kinematicChanged(Rigidbody* rb) {
    PhysicsBody* b = rb->body_.get();
    if (!b || !b->inWorld || rb->dirty_) {
        if (rb->live()) rigidbodyChanged(rb);
        return;
    }
    btRigidBody* body = b->rigid();
    settleVelocity(b); // a body falling limp keeps the speed its pose had
    removeBody(b);
    if (rb->isKinematic()) {
        b->kind = PhysicsBody::Kind::Kinematic;
        body->setMassProps(0.0f, btVector3(0, 0, 0));
        body->setCollisionFlags(body->getCollisionFlags() | kKinematicFlags);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b->kind = PhysicsBody::Kind::Dynamic;
        btVector3 inertia(0, 0, 0);
        float m = std::max(rb->mass(), 1e-4f);
        if (body->getCollisionShape() != b->empty.get())
            body->getCollisionShape()->calculateLocalInertia(m, inertia);
        else
            inertia = btVector3(m, m, m) * 0.1f;
        body->setMassProps(m, inertia);
        body->updateInertiaTensor();
        body->setCollisionFlags(body->getCollisionFlags() & ~kKinematicFlags);
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
    }
    addBody(b);
    if (!rb->isKinematic()) body->setGravity(rb->useGravity() ? toBt(gravity_) : btVector3(0, 0, 0));
    placeConstraintsOf(rb);
}

// ---- building ----

void PhysicsWorld::flush() {
    if (dirtyColliders_.empty() && dirtyBodies_.empty() && dirtyJoints_.empty()) return;
    // Shapes replaced during this pass may still be children of a body rebuilt below.
    std::vector<std::unique_ptr<ColliderShape>> graveyard;
    for (int pass = 0; pass < 4; ++pass) {
        // The queue is moved out before the loop, so anything queued during the rebuilds lands in
        // a fresh list and does not disturb this one. The flag is cleared before each rebuild for
        // the same reason: the item can be queued again.
        auto cs = std::move(dirtyColliders_);
        dirtyColliders_.clear();
        for (Collider* c : cs) {
            if (!c) continue;
            c->dirty_ = false;
            if (c->shape_) graveyard.push_back(std::move(c->shape_));
            rebuildColliderBody(c);
        }
        auto bs = std::move(dirtyBodies_);
        dirtyBodies_.clear();
        for (Rigidbody* rb : bs) {
            if (!rb) continue;
            rb->dirty_ = false;
            rebuildRigidbody(rb);
        }
        if (dirtyColliders_.empty() && dirtyBodies_.empty()) break;
    }
    // Joints come last because a constraint is built from the Bullet bodies and poses that the
    // passes above have made.
    auto js = std::move(dirtyJoints_);
    dirtyJoints_.clear();
    for (Joint* j : js) {
        if (!j) continue;
        j->dirty_ = false;
        rebuildJoint(j);
    }
    if (dynamicsUnsorted_) sortDynamics();
}

void PhysicsWorld::rebuildColliderBody(Collider* c) {
    if (c->body_) {
        removeBody(c->body_.get());
        c->body_.reset();
    }
    if (c->memberOf_) {
        if (c->memberOf_->rigidbody) rigidbodyChanged(c->memberOf_->rigidbody);
        c->memberOf_ = nullptr;
    }
    if (!c->live()) {
        c->attached_ = nullptr;
        return;
    }
    c->attached_ = findRigidbody(c);
    bool character = dynamic_cast<CharacterController*>(c) != nullptr;
    bool dynamicRb = c->attached_ && !c->attached_->isKinematic();
    c->shape_ = buildShape(c, dynamicRb && !c->isTrigger() && !character);
    if (!c->isTrigger() && !character && c->attached_) {
        rigidbodyChanged(c->attached_);
        return;
    }
    auto b = std::make_unique<PhysicsBody>();
    b->collider = c;
    b->transform = c->transform();
    b->trigger = c->isTrigger();
    b->character = character;
    b->attached = c->attached_ != nullptr;
    b->kind = (character || b->attached) ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Static;
    b->layer = c->gameObject()->layer();
    b->depth = depthOf(c->transform());
    b->scale = c->shape_ ? c->shape_->scale : glm::abs(c->transform()->lossyScale());
    b->offset = c->shape_ ? c->shape_->offset : glm::vec3(0.0f);
    b->empty = std::make_unique<btEmptyShape>();
    b->object = std::make_unique<btCollisionObject>();
    b->object->setCollisionShape(c->shape_ ? c->shape_->shape.get() : b->empty.get());
    b->object->setUserPointer(b.get());
    int flags = b->object->getCollisionFlags();
    if (b->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (b->kind == PhysicsBody::Kind::Kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    b->object->setCollisionFlags(flags);
    b->object->forceActivationState(b->kind == PhysicsBody::Kind::Kinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    glm::vec3 p;
    glm::quat q;
    poseFromTransform(b.get(), p, q);
    b->object->setWorldTransform(toBt(p, q));
    b->object->setInterpolationWorldTransform(b->object->getWorldTransform());
    b->version = c->transform()->version();
    addBody(b.get());
    c->body_ = std::move(b);
}

void PhysicsWorld::rebuildRigidbody(Rigidbody* rb) {
    if (!rb->live()) {
        removeJointsOf(rb);
        if (rb->body_) {
            removeBody(rb->body_.get());
            rb->body_.reset();
        }
        return;
    }
    bool created = false;
    if (!rb->body_) {
        auto b = std::make_unique<PhysicsBody>();
        b->rigidbody = rb;
        b->transform = rb->transform();
        b->empty = std::make_unique<btEmptyShape>();
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, b->empty.get());
        b->object = std::make_unique<btRigidBody>(info);
        b->object->setUserPointer(b.get());
        rb->body_ = std::move(b);
        created = true;
    }
    PhysicsBody* b = rb->body_.get();
    btRigidBody* body = b->rigid();
    removeJointsOf(rb);
    if (!created) settleVelocity(b);
    glm::vec3 keepVelocity = created ? rb->velocity_ : toGlm(body->getLinearVelocity());
    glm::vec3 keepSpin = created ? rb->angularVelocity_ : toGlm(body->getAngularVelocity());
    removeBody(b);

    // Colliders shaping this body: on its object and below, with no rigid body of their own.
    std::vector<Collider*> members;
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>())
        if (c->live() && c->attached_ == rb && !c->isTrigger() && c->shape_ && !dynamic_cast<CharacterController*>(c))
            members.push_back(c);

    for (Collider* c : b->children) c->memberOf_ = nullptr;
    b->children = members;
    b->childVersions.clear();
    b->compound.reset();
    Transform* t = rb->transform();
    b->layer = rb->gameObject()->layer();
    b->depth = depthOf(t);
    b->scale = glm::abs(t->lossyScale());
    btCollisionShape* shape = b->empty.get();
    if (members.size() == 1 && members[0]->gameObject() == rb->gameObject()) {
        shape = members[0]->shape_->shape.get();
        b->offset = members[0]->shape_->offset;
    } else if (!members.empty()) {
        glm::vec3 rp = t->position();
        glm::quat rq = t->rotation();
        glm::quat inv = glm::inverse(rq);
        std::vector<std::pair<glm::vec3, glm::quat>> rel;
        glm::vec3 sum(0.0f);
        for (Collider* c : members) {
            glm::quat cq = c->transform()->rotation();
            glm::vec3 cp = c->transform()->position() + cq * c->shape_->offset;
            rel.push_back({inv * (cp - rp), inv * cq});
            sum += rel.back().first;
        }
        // The body's origin sits at the middle of its pieces, so that it turns about its bulk.
        b->offset = sum / float(members.size());
        b->compound = std::make_unique<btCompoundShape>(true, int(members.size()));
        for (std::size_t i = 0; i < members.size(); ++i)
            b->compound->addChildShape(toBt(rel[i].first - b->offset, rel[i].second), members[i]->shape_->shape.get());
        shape = b->compound.get();
    } else {
        b->offset = glm::vec3(0.0f);
    }
    for (Collider* c : members) {
        c->memberOf_ = b;
        b->childVersions.push_back(c->transform()->version());
    }
    body->setCollisionShape(shape);

    b->kind = rb->isKinematic() ? PhysicsBody::Kind::Kinematic : PhysicsBody::Kind::Dynamic;
    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb->isKinematic()) {
        body->setMassProps(0.0f, btVector3(0, 0, 0));
        flags |= kKinematicFlags;
        body->setCollisionFlags(flags);
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        float m = std::max(rb->mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (shape != b->empty.get())
            shape->calculateLocalInertia(m, inertia);
        else
            inertia = btVector3(m, m, m) * 0.1f;
        body->setMassProps(m, inertia);
        body->setCollisionFlags(flags);
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
        // Small fast bodies (grenades) would pass through walls in one step.
        btVector3 center;
        btScalar radius;
        shape->getBoundingSphere(center, radius);
        if (shape != b->empty.get() && radius > 0) {
            body->setCcdMotionThreshold(radius * 0.5f);
            body->setCcdSweptSphereRadius(radius * 0.4f);
        }
    }
    body->setAngularFactor(rb->freezeRotation() ? 0.0f : 1.0f);
    // Drag in the big engines' sense is a rate per second; Bullet's damping is what is lost per second.
    body->setDamping(std::clamp(1.0f - std::exp(-rb->drag()), 0.0f, 1.0f),
                     std::clamp(1.0f - std::exp(-rb->angularDrag()), 0.0f, 1.0f));
    body->setSleepingThresholds(0.15f, 0.2f);
    body->setFriction(0.6f);
    body->setRollingFriction(0.0f);
    glm::vec3 p;
    glm::quat q;
    poseFromTransform(b, p, q);
    body->setWorldTransform(toBt(p, q));
    body->setInterpolationWorldTransform(body->getWorldTransform());
    body->setCenterOfMassTransform(body->getWorldTransform());
    b->version = t->version();
    addBody(b);
    if (!rb->isKinematic()) {
        int f = body->getFlags();
        if (rb->useGravity())
            f &= ~BT_DISABLE_WORLD_GRAVITY;
        else
            f |= BT_DISABLE_WORLD_GRAVITY;
        body->setFlags(f);
        body->setGravity(rb->useGravity() ? toBt(gravity_) : btVector3(0, 0, 0));
        body->setLinearVelocity(toBt(keepVelocity));
        body->setAngularVelocity(toBt(keepSpin));
        body->updateInertiaTensor();
    } else {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    }
    for (Joint* j : joints_)
        if (j->live()) jointChanged(j);
}

void PhysicsWorld::addBody(PhysicsBody* b) {
    if (b->inWorld) return;
    enterBullet(b);
    b->boxValid = false;
    if (b->kind == PhysicsBody::Kind::Dynamic) {
        dynamics_.push_back(b);
        dynamicsUnsorted_ = true;
    } else {
        followers_.push_back(b);
        watchBody(b);
    }
}

void PhysicsWorld::watchBody(PhysicsBody* b) {
    // A watched transform holds a slot number into followersOf_, -1 meaning none; the slot lists
    // the bodies to visit when it moves. Slots are reused, and a freed one is known to be empty. A
    // body may appear twice in a slot, when a piece sits on the body's own object:
    // unwatchTransform removes one entry at a time, and touchStamp stops a double visit.
    auto add = [&](Transform* t) {
        t->watch();
        b->watched.push_back(t);
        if (t->followerSlot() < 0) {
            int slot;
            if (!freeSlots_.empty()) {
                slot = freeSlots_.back();
                freeSlots_.pop_back();
            } else {
                slot = int(followersOf_.size());
                followersOf_.emplace_back();
            }
            t->followerSlot(slot);
        }
        followersOf_[std::size_t(t->followerSlot())].push_back(b);
    };
    add(b->transform);
    // Pieces of a compound on other objects: their moves rebuild the layout.
    if (b->compound)
        for (Collider* c : b->children) add(c->transform());
}

void PhysicsWorld::unwatchTransform(PhysicsBody* b, Transform* t) {
    auto it = std::find(b->watched.begin(), b->watched.end(), t);
    if (it == b->watched.end()) return;
    // Removes one watch and the one matching entry in the slot. The slot is freed only when no
    // body uses it, since several bodies can follow the same transform.
    b->watched.erase(it);
    t->unwatch();
    int slot = t->followerSlot();
    if (slot < 0) return;
    auto& v = followersOf_[std::size_t(slot)];
    auto at = std::find(v.begin(), v.end(), b);
    if (at != v.end()) v.erase(at);
    if (v.empty()) {
        t->followerSlot(-1);
        freeSlots_.push_back(slot);
    }
}

void PhysicsWorld::unwatchBody(PhysicsBody* b) {
    while (!b->watched.empty()) unwatchTransform(b, b->watched.back());
}

// Takes the body out of the work lists that would otherwise keep a pointer to it after it is
// destroyed. A velocity still owed is worked out first, while the poses it is based on are intact.
void PhysicsWorld::forgetDue(PhysicsBody* b) {
    settleVelocity(b);
    auto drop = [b](std::vector<PhysicsBody*>& v) { v.erase(std::remove(v.begin(), v.end(), b), v.end()); };
    if (b->kinematicDue) drop(kinematicDue_);
    if (b->kinematicSaved) drop(kinematicSaved_);
    if (b->held) drop(held_);
    b->kinematicDue = b->kinematicSaved = b->held = false;
}

void PhysicsWorld::removeBody(PhysicsBody* b) {
    if (!b->inWorld) return;
    leaveBullet(b);
    unwatchBody(b);
    forgetDue(b);
    auto& list = b->kind == PhysicsBody::Kind::Dynamic ? dynamics_ : followers_;
    auto it = std::find(list.begin(), list.end(), b);
    if (it != list.end()) list.erase(it);
}

void PhysicsWorld::readdBody(PhysicsBody* b) {
    if (!b->inWorld) return;
    removeBody(b);
    addBody(b);
}

void PhysicsWorld::enterBullet(PhysicsBody* b) {
    if (PhysicsBody* limbs = limbGroupFor(b)) {
        joinLimbGroup(b, limbs);
    } else {
        int group = int(1u << unsigned(std::clamp(b->layer, 0, 31)));
        int mask = int(collideMask_[std::clamp(b->layer, 0, 31)]);
        if (b->rigidbody)
            world_->addRigidBody(b->rigid(), group, mask);
        else
            world_->addCollisionObject(b->object.get(), group, mask);
    }
    b->inWorld = true;
}

void PhysicsWorld::leaveBullet(PhysicsBody* b) {
    if (b->group)
        leaveLimbGroup(b);
    else if (b->rigidbody)
        world_->removeRigidBody(b->rigid());
    else
        world_->removeCollisionObject(b->object.get());
    b->inWorld = false;
}

// ---- limb groups ----

PhysicsBody* PhysicsWorld::limbGroupFor(PhysicsBody* b) {
    if (!b->rigidbody || b->kind != PhysicsBody::Kind::Kinematic || b->trigger || b->character) return nullptr;
    // One primitive shape, as the ray casts test a group's limbs in closed form.
    const btCollisionShape* shape = b->object->getCollisionShape();
    const int type = shape->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE) return nullptr;
    if (!(shape->getLocalScaling() - btVector3(1, 1, 1)).fuzzyZero()) return nullptr;
    const GameObject* owner = nullptr;
    for (Transform* t = b->transform; t && !owner; t = t->parent())
        if (t->gameObject()->GetComponent<Ragdoll>()) owner = t->gameObject();
    if (!owner) return nullptr;
    const int layer = std::clamp(b->layer, 0, 31);
    auto key = std::make_pair(owner->instanceId(), layer);
    auto& slot = limbGroups_[key];
    if (!slot) {
        slot = std::make_unique<PhysicsBody>();
        PhysicsBody* g = slot.get();
        g->kind = PhysicsBody::Kind::Kinematic;
        g->attached = true;
        g->layer = layer;
        g->limbs = std::make_unique<LimbGroup>();
        g->limbs->key = key;
        g->limbs->body = g;
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &g->limbs->shape);
        g->object = std::make_unique<btRigidBody>(info);
        g->object->setUserPointer(g);
        g->object->setCollisionFlags(g->object->getCollisionFlags() | kKinematicFlags);
        g->object->forceActivationState(DISABLE_DEACTIVATION);
        world_->addRigidBody(g->rigid(), int(1u << unsigned(layer)), int(collideMask_[layer]));
        g->inWorld = true;
    }
    return slot.get();
}

void PhysicsWorld::joinLimbGroup(PhysicsBody* b, PhysicsBody* group) {
    LimbGroup& g = *group->limbs;
    const btTransform& at = b->object->getWorldTransform();
    b->group = group;
    b->groupIndex = int(g.members.size());
    g.members.push_back(b);
    g.shape.addChildShape(at, b->object->getCollisionShape());
    b->object->getCollisionShape()->getAabb(at, b->boxMin, b->boxMax);
    // At once: a query before the next sync must find the new limb.
    refreshLimbGroup(group);
}

void PhysicsWorld::leaveLimbGroup(PhysicsBody* b) {
    PhysicsBody* group = b->group;
    LimbGroup& g = *group->limbs;
    const std::size_t i = std::size_t(b->groupIndex);
    // Bullet fills the hole with the last child; mirror it.
    g.shape.removeChildShapeByIndex(int(i));
    g.members[i] = g.members.back();
    g.members.pop_back();
    if (i < g.members.size()) g.members[i]->groupIndex = int(i);
    b->group = nullptr;
    b->groupIndex = -1;
    if (!g.members.empty()) return; // the entry stays as large until a member moves
    world_->removeRigidBody(group->rigid());
    if (g.due) groupsDue_.erase(std::remove(groupsDue_.begin(), groupsDue_.end(), group), groupsDue_.end());
    groupsMoving_.erase(std::remove(groupsMoving_.begin(), groupsMoving_.end(), group), groupsMoving_.end());
    const auto key = g.key; // the group goes with its entry
    limbGroups_.erase(key);
}

void PhysicsWorld::placeLimb(PhysicsBody* b, const btTransform& at) {
    LimbGroup& g = *b->group->limbs;
    g.shape.place(b->groupIndex, at);
    b->object->getCollisionShape()->getAabb(at, b->boxMin, b->boxMax);
    if (!g.due) {
        g.due = true;
        groupsDue_.push_back(b->group);
    }
}

void PhysicsWorld::refreshLimbGroup(PhysicsBody* group) {
    LimbGroup& g = *group->limbs;
    g.due = false;
    if (g.members.empty()) return;
    btVector3 lo = g.members.front()->boxMin, hi = g.members.front()->boxMax;
    for (const PhysicsBody* m : g.members) {
        lo.setMin(m->boxMin);
        hi.setMax(m->boxMax);
    }
    g.shape.box(lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    placeFollowerBox(group, lo - threshold, hi + threshold);
}

void PhysicsWorld::refreshLimbGroups() {
    for (PhysicsBody* group : groupsDue_) refreshLimbGroup(group);
    groupsDue_.clear();
}

// Orders bodies so that parents come before children. writeBack depends on it: a parent written
// after its child would drag the child away from the pose just given to it. The stable sort keeps
// bodies of equal depth in their present order.
void PhysicsWorld::sortDynamics() {
    std::stable_sort(dynamics_.begin(), dynamics_.end(),
                     [](const PhysicsBody* a, const PhysicsBody* b) { return a->depth < b->depth; });
    dynamicsUnsorted_ = false;
}

// ---- joints ----

void PhysicsWorld::removeJointsOf(Rigidbody* rb) {
    for (Joint* j : joints_) {
        if (!j->constraint_ || (j->constraint_->a != rb && j->constraint_->b != rb)) continue;
        dropConstraint(j);
        if (j->live()) jointChanged(j);
    }
}

void PhysicsWorld::dropConstraint(Joint* j) {
    if (!j->constraint_) return;
    // The constraint has to leave the world before it is destroyed, as Bullet keeps a plain
    // pointer to it.
    if (j->constraint_->inWorld) world_->removeConstraint(j->constraint_->constraint.get());
    j->constraint_.reset();
}

// A joint holding only kinematic bodies does nothing, yet Bullet sorts every joint of the world
// into islands each step: the joints of an animated body's limbs wait outside the world, built
// with their frames at the pose they were made in, until one of their bodies falls limp.
void PhysicsWorld::placeConstraint(Joint* j) {
    JointConstraint* jc = j->constraint_.get();
    if (!jc) return;
    auto dynamic = [](const Rigidbody* rb) { return rb && rb->body_ && rb->body_->kind == PhysicsBody::Kind::Dynamic; };
    bool want = dynamic(jc->a) || dynamic(jc->b);
    if (want == jc->inWorld) return;
    if (want)
        world_->addConstraint(jc->constraint.get(), jc->noCollision);
    else
        world_->removeConstraint(jc->constraint.get());
    jc->inWorld = want;
}

void PhysicsWorld::placeConstraintsOf(Rigidbody* rb) {
    for (Joint* j : joints_)
        if (j->constraint_ && (j->constraint_->a == rb || j->constraint_->b == rb)) placeConstraint(j);
}

namespace {
// An orthonormal frame whose X is `axis` and Y as close to `secondary` as possible.
glm::quat frameFromAxes(const glm::vec3& axis, const glm::vec3& secondary) {
    // Falls back to world X when the axis has no length. The secondary axis then loses its part
    // along x; if hardly anything is left, a world axis that is not near parallel to x is used.
    // Axis (0, 1, 0) with the same secondary ends up with y = (0, 0, 1) and z = (1, 0, 0).
    glm::vec3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
    glm::vec3 y = secondary - x * glm::dot(secondary, x);
    if (glm::length(y) < 1e-6f) {
        y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
        y = y - x * glm::dot(y, x);
    }
    y = glm::normalize(y);
    glm::vec3 z = glm::cross(x, y);
    return glm::quat_cast(glm::mat3(x, y, z));
}
} // namespace

void PhysicsWorld::rebuildJoint(Joint* j) {
    if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
    dropConstraint(j);
    if (!j->live()) return;
    Rigidbody* ra = j->gameObject()->GetComponent<Rigidbody>();
    Rigidbody* rbB = j->connectedBody();
    if (!ra || !ra->live() || !ra->body_ || !ra->body_->inWorld) return; // made when the body arrives
    if (rbB && (!rbB->live() || !rbB->body_ || !rbB->body_->inWorld)) return;
    btRigidBody* a = ra->body_->rigid();
    btRigidBody* b = rbB ? rbB->body_->rigid() : nullptr;

    Transform* t = j->transform();
    JointSettings setup = j->setup();
    glm::vec3 pivot = t->TransformPoint(j->anchor());
    glm::quat frame = t->rotation() * frameFromAxes(j->axis(), j->secondaryAxis());
    if (setup.kind == JointSettings::Kind::ConeTwist) {
        // Bullet twists symmetrically: turn the frame to the middle of the twist range.
        float mid = 0.5f * (setup.lowTwist + setup.highTwist);
        frame = frame * glm::angleAxis(glm::radians(mid), glm::vec3(1, 0, 0));
    }
    btTransform world = toBt(pivot, frame);
    btTransform fa = a->getCenterOfMassTransform().inverse() * world;
    btTransform fb = b ? b->getCenterOfMassTransform().inverse() * world : world;

    std::unique_ptr<btTypedConstraint> c;
    switch (setup.kind) {
        case JointSettings::Kind::Fixed:
            if (b)
                c = std::make_unique<btFixedConstraint>(*a, *b, fa, fb);
            else
                c = std::make_unique<btFixedConstraint>(*a, btTypedConstraint::getFixedBody(), fa, fb);
            break;
        case JointSettings::Kind::Hinge: {
            // Bullet hinges turn about their frame's Z axis; the joint's axis is the frame's X.
            glm::quat zf = frame * glm::quat_cast(glm::mat3(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)));
            btTransform wz = toBt(pivot, zf);
            btTransform za = a->getCenterOfMassTransform().inverse() * wz;
            btTransform zb = b ? b->getCenterOfMassTransform().inverse() * wz : wz;
            std::unique_ptr<btHingeConstraint> h;
            if (b)
                h = std::make_unique<btHingeConstraint>(*a, *b, za, zb);
            else
                h = std::make_unique<btHingeConstraint>(*a, za);
            if (setup.useLimits) h->setLimit(glm::radians(setup.minAngle), glm::radians(setup.maxAngle));
            c = std::move(h);
            break;
        }
        case JointSettings::Kind::ConeTwist: {
            std::unique_ptr<btConeTwistConstraint> ct;
            if (b)
                ct = std::make_unique<btConeTwistConstraint>(*a, *b, fa, fb);
            else
                ct = std::make_unique<btConeTwistConstraint>(*a, fa);
            float twist = 0.5f * std::abs(setup.highTwist - setup.lowTwist);
            // Bullet: span 1 about Z (across), span 2 about Y (the swing axis), twist about X.
            ct->setLimit(glm::radians(std::max(setup.swing2, 1.0f)), glm::radians(std::max(setup.swing1, 1.0f)),
                         glm::radians(std::max(twist, 1.0f)), 0.9f, 0.3f, 1.0f);
            c = std::move(ct);
            break;
        }
    }
    a->activate(true);
    if (b) b->activate(true);
    j->constraint_ = std::make_unique<JointConstraint>();
    j->constraint_->constraint = std::move(c);
    j->constraint_->a = ra;
    j->constraint_->b = rbB;
    j->constraint_->noCollision = !j->enableCollision();
    placeConstraint(j);
}

// ---- poses ----

void PhysicsWorld::poseFromTransform(const PhysicsBody* b, glm::vec3& pos, glm::quat& rot) const {
    const Transform* t = b->transform;
    glm::vec3 p = t->position();
    if (b->character) {
        rot = glm::quat(1, 0, 0, 0);
        pos = p + b->offset;
        return;
    }
    rot = t->rotation();
    pos = p + rot * b->offset;
}

void PhysicsWorld::setPose(PhysicsBody* b, const glm::vec3& pos, const glm::quat& rot) {
    btTransform tr = toBt(pos, rot);
    if (b->rigidbody) {
        b->rigid()->setCenterOfMassTransform(tr);
        if (b->kind == PhysicsBody::Kind::Dynamic) b->rigid()->activate(true);
    } else {
        b->object->setWorldTransform(tr);
    }
    if (b->group)
        placeLimb(b, tr);
    else if (b->inWorld)
        world_->updateSingleAabb(b->object.get());
}

// A follower's broadphase entry is its box grown by this much on every side, and is re-entered
// only once the body leaves it: a swinging limb stays inside it for many steps, where Bullet's own
// entry (grown ahead of the motion only) is re-entered, and searched for pairs, whenever the
// swing turns. A larger entry only brings more candidates to the exact tests.
constexpr float kFollowerSlack = 0.2f;

void PhysicsWorld::refreshFollowerBox(PhysicsBody* b) {
    btCollisionObject* o = b->object.get();
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!proxy) return;
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    placeFollowerBox(b, lo - threshold, hi + threshold);
}

void PhysicsWorld::placeFollowerBox(PhysicsBody* b, const btVector3& lo, const btVector3& hi) {
    btCollisionObject* o = b->object.get();
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!proxy) return;
    bool inside = b->boxValid && lo.x() >= b->boxMin.x() && lo.y() >= b->boxMin.y() && lo.z() >= b->boxMin.z() &&
                  hi.x() <= b->boxMax.x() && hi.y() <= b->boxMax.y() && hi.z() <= b->boxMax.z();
    if (!inside) {
        if ((hi - lo).length2() >= btScalar(1e12)) { // Bullet's own path reports and parks it
            b->boxValid = false;
            world_->updateSingleAabb(o);
            return;
        }
        btVector3 slack(kFollowerSlack, kFollowerSlack, kFollowerSlack);
        b->boxMin = lo - slack;
        b->boxMax = hi + slack;
        b->boxValid = true;
    }
    // Also when unchanged: an entry left alone for two steps moves to the resting set, and back
    // (both tree edits) at its next move.
    broadphase_->setAabb(proxy, b->boxMin, b->boxMax, dispatcher_.get());
}

void PhysicsWorld::rescale(PhysicsBody* b) {
    if (!b->rigidbody) {
        colliderChanged(b->collider);
        return;
    }
    // The pieces' shapes were built at the old scale: remade, they rebuild the body too.
    for (Collider* c : b->children) colliderChanged(c);
    // Needed for a rigid body without pieces; with pieces, colliderChanged has queued it already
    // and this call does nothing.
    rigidbodyChanged(b->rigidbody);
}

void PhysicsWorld::syncTransforms() {
    flush();
    bool rebuilt = false;
    if (layerStamp_ != GameObject::layerChanges()) {
        layerStamp_ = GameObject::layerChanges();
        for (std::size_t i = 0; i < followers_.size(); ++i) {
            PhysicsBody* b = followers_[i];
            int layer = ownerLayer(b);
            if (layer == b->layer) continue;
            b->layer = layer;
            readdBody(b); // moves the body to the end of the list: look at this index again
            --i;
        }
        for (std::size_t i = 0; i < dynamics_.size(); ++i) {
            PhysicsBody* b = dynamics_[i];
            int layer = ownerLayer(b);
            if (layer == b->layer) continue;
            b->layer = layer;
            readdBody(b);
            --i;
        }
    }
    Transform::TakeMoved(moved_);
    ++touchStamp_;
    touched_.clear();
    for (PhysicsBody* b : held_) {
        b->held = false;
        b->touchStamp = touchStamp_;
        touched_.push_back(b);
    }
    held_.clear();
    for (Transform* t : moved_) {
        if (!t || t->followerSlot() < 0) continue;
        for (PhysicsBody* b : followersOf_[std::size_t(t->followerSlot())])
            if (b->touchStamp != touchStamp_) {
                b->touchStamp = touchStamp_;
                touched_.push_back(b);
            }
    }
    for (PhysicsBody* b : touched_) {
        if (!b->inWorld) continue;
        // Hit boxes of a body whose pose is held keep the pose of its last played frame.
        if (b->kind == PhysicsBody::Kind::Kinematic && !b->trigger && !b->character && b->transform->followersMayLag()) {
            b->held = true;
            held_.push_back(b);
            continue;
        }
        unsigned v = b->transform->version();
        bool moved = v != b->version;
        bool childMoved = false;
        if (b->compound)
            for (std::size_t k = 0; k < b->children.size(); ++k)
                if (b->children[k]->transform()->version() != b->childVersions[k]) childMoved = true;
        if (!moved && !childMoved) continue;
        b->version = v;
        if (scaleMayDiffer(b)) {
            rescale(b);
            rebuilt = true;
            continue;
        }
        if (childMoved) {
            // A piece moved against its body (an animated part): rebuild the compound layout.
            rigidbodyChanged(b->rigidbody);
            rebuilt = true;
            continue;
        }
        glm::vec3 p;
        glm::quat q;
        poseFromTransform(b, p, q);
        btTransform tr = toBt(p, q);
        if (b->rigidbody) {
            btRigidBody* body = b->rigid();
            if (b->kind == PhysicsBody::Kind::Kinematic && !b->kinematicDue) {
                // First move since the last step. A velocity still owed for that step is worked
                // out now, unless the step about to run replaces it anyway; the pose the step
                // left is where the next velocity starts.
                if (b->velocityPending) {
                    if (stepping_)
                        b->velocityPending = false;
                    else
                        settleVelocity(b);
                }
                body->setInterpolationWorldTransform(body->getWorldTransform());
                b->kinematicDue = true;
                kinematicDue_.push_back(b);
            }
            body->setWorldTransform(tr);
        } else {
            b->object->setWorldTransform(tr);
        }
        if (b->group)
            placeLimb(b, tr);
        else
            refreshFollowerBox(b);
    }
    for (PhysicsBody* b : dynamics_) {
        unsigned v = b->transform->version();
        if (v == b->version) continue;
        b->version = v;
        if (scaleMayDiffer(b)) {
            rescale(b);
            rebuilt = true;
            continue;
        }
        // Moved by code: a teleport that keeps the velocity.
        glm::vec3 p;
        glm::quat q;
        poseFromTransform(b, p, q);
        setPose(b, p, q);
    }
    if (rebuilt) flush();
    refreshLimbGroups();
}

void PhysicsWorld::refreshBoxes() {
    for (PhysicsBody* b : dynamics_)
        if (b->inWorld && b->object->isActive()) world_->updateSingleAabb(b->object.get());
    // Held boxes stay where they are, but in the broadphase's set of moving entries: left alone
    // for two steps an entry is moved to the resting set, and moved back (both costly tree
    // edits) when its body is played again a frame or two later.
    for (PhysicsBody* b : held_) {
        // A held limb's entry is its group's, once for the whole group.
        PhysicsBody* entry = b->group ? b->group : b;
        if (b->group && b->group->touchStamp == touchStamp_) continue;
        entry->touchStamp = touchStamp_;
        btBroadphaseProxy* proxy = entry->object->getBroadphaseHandle();
        if (b->inWorld && proxy) broadphase_->setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, dispatcher_.get());
    }
}

void PhysicsWorld::saveKinematic(PhysicsBody* b, float dt) {
    btRigidBody* body = b->rigid();
    // Skips bodies that have become dynamic, whose velocity belongs to the solver.
    if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(dt);
}

void PhysicsWorld::saveKinematicStates(float dt) {
    // Kept because settleVelocity may run long after the step and must divide by that step's
    // length.
    velocityDt_ = dt;
    // Last step's movers first: those that rest now fall back to no speed at once.
    for (PhysicsBody* b : kinematicSaved_) {
        // This loop reads kinematicDue, which the next one clears, so the two cannot change
        // places. A body that moved again is left for the next loop.
        b->kinematicSaved = false;
        if (!b->kinematicDue) {
            b->velocityPending = false;
            saveKinematic(b, dt);
        }
    }
    kinematicSaved_.clear();
    // Movers get their velocity when something asks (settleVelocity).
    for (PhysicsBody* b : kinematicDue_) {
        b->kinematicDue = false;
        btRigidBody* body = b->rigid();
        // Just notes that a velocity is owed. In a large crowd few kinematic bodies touch anything
        // dynamic, and the others are spared the calculation.
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) b->velocityPending = true;
        b->kinematicSaved = true;
        kinematicSaved_.push_back(b);
    }
    kinematicDue_.clear();
}

// Works out an owed velocity from the last step's two poses: 0.1 units in a step of 0.02 s is 5
// units per second. It has to be called before the body's pose changes again, or the distance
// would belong to no single step. Null and bodies that owe nothing are accepted.
void PhysicsWorld::settleVelocity(PhysicsBody* b) {
    if (!b || !b->velocityPending) return;
    b->velocityPending = false;
    // The body has not moved since the step: its pose and the one saved before it are the step's.
    b->rigid()->saveKinematicState(velocityDt_);
}

void PhysicsWorld::settleContactVelocities() {
    // A group touched at the last step moved as that limb did; untouched now, it stands still.
    for (PhysicsBody* g : groupsMoving_) {
        g->rigid()->setLinearVelocity(btVector3(0, 0, 0));
        g->rigid()->setAngularVelocity(btVector3(0, 0, 0));
    }
    groupsMoving_.clear();
    auto settle = [this](const btCollisionObject* o) {
        if (auto* b = static_cast<PhysicsBody*>(o->getUserPointer()); b && b->velocityPending) settleVelocity(b);
    };
    // Contacts reach the solver only beside a dynamic body.
    for (int i = 0, n = dispatcher_->getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        if (m->getBody0()->isStaticOrKinematicObject() && m->getBody1()->isStaticOrKinematicObject()) continue;
        settle(m->getBody0());
        settle(m->getBody1());
        lendLimbVelocity(m->getBody0(), m->getContactPoint(0).m_index0);
        lendLimbVelocity(m->getBody1(), m->getContactPoint(0).m_index1);
    }
    // Every joint in the world (those between two kinematic limbs wait outside it): the solver
    // reads both bodies' velocities of a joint, whatever their kind.
    for (int i = 0, n = world_->getNumConstraints(); i < n; ++i) {
        btTypedConstraint* c = world_->getConstraint(i);
        settle(&c->getRigidBodyA());
        settle(&c->getRigidBodyB());
    }
}

void PhysicsWorld::lendLimbVelocity(const btCollisionObject* o, int child) {
    auto* g = static_cast<PhysicsBody*>(o->getUserPointer());
    if (!g || !g->limbs || child < 0 || child >= int(g->limbs->members.size())) return;
    PhysicsBody* limb = g->limbs->members[std::size_t(child)];
    settleVelocity(limb);
    // The group's origin is the world's: the same motion about it is the limb's spin with the
    // speed its centre has moved to the origin.
    const btRigidBody* body = limb->rigid();
    const btVector3 spin = body->getAngularVelocity();
    g->rigid()->setLinearVelocity(body->getLinearVelocity() - spin.cross(body->getCenterOfMassPosition()));
    g->rigid()->setAngularVelocity(spin);
    if (std::find(groupsMoving_.begin(), groupsMoving_.end(), g) == groupsMoving_.end()) groupsMoving_.push_back(g);
}

void PhysicsWorld::step(float dt) {
    // Tells syncTransforms that owed velocities may be dropped, since this step replaces them. A
    // sync made outside a step, for instance by a query, settles them instead.
    stepping_ = true;
    syncTransforms();
    stepping_ = false;
    // With zero substeps Bullet advances by exactly dt in one go and keeps no leftover time; the
    // fixed rate comes from the caller.
    world_->stepSimulation(dt, 0, dt);
    writeBack();
}

// Copies simulated poses to the transforms of awake dynamic bodies. Sorting first matters when a
// body was added after the last sort.
void PhysicsWorld::writeBack() {
    if (dynamicsUnsorted_) sortDynamics();
    for (PhysicsBody* b : dynamics_) {
        btRigidBody* body = b->rigid();
        if (!body->isActive()) continue;
        const btTransform& tr = body->getCenterOfMassTransform();
        glm::quat q = glm::normalize(toGlm(tr.getRotation()));
        // Undoes poseFromTransform: with offset (0, 1, 0), no rotation and the Bullet origin at
        // height 5, the transform goes to height 4.
        glm::vec3 p = toGlm(tr.getOrigin()) - q * b->offset;
        b->transform->position(p);
        b->transform->rotation(q);
    }
    // Versions after every write: a parent's move also changes its children.
    for (PhysicsBody* b : dynamics_) {
        if (!b->rigid()->isActive()) continue;
        b->version = b->transform->version();
        for (std::size_t k = 0; k < b->children.size() && k < b->childVersions.size(); ++k)
            b->childVersions[k] = b->children[k]->transform()->version();
    }
}

// ---- triggers ----

void PhysicsWorld::dispatchTriggers() {
    std::vector<TriggerPair> now;
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        auto* b0 = static_cast<PhysicsBody*>(m->getBody0()->getUserPointer());
        auto* b1 = static_cast<PhysicsBody*>(m->getBody1()->getUserPointer());
        if (!b0 || !b1 || (!b0->trigger && !b1->trigger)) continue;
        int touching = -1;
        for (int k = 0; k < m->getNumContacts(); ++k)
            if (m->getContactPoint(k).getDistance() <= 0.001f) {
                touching = k;
                break;
            }
        if (touching < 0) continue;
        const btManifoldPoint& pt = m->getContactPoint(touching);
        Collider* c0 = b0->colliderAt(pt.m_index0);
        Collider* c1 = b1->colliderAt(pt.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        if (c0->instanceId() > c1->instanceId()) std::swap(c0, c1);
        now.push_back({c0->instanceId(), c1->instanceId(), Ref<Collider>(c0), Ref<Collider>(c1)});
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());

    std::vector<TriggerPair> entered, exited;
    std::set_difference(now.begin(), now.end(), triggerPairs_.begin(), triggerPairs_.end(), std::back_inserter(entered));
    std::set_difference(triggerPairs_.begin(), triggerPairs_.end(), now.begin(), now.end(), std::back_inserter(exited));
    triggerPairs_ = std::move(now);

    auto notify = [](Collider* self, Collider* other, bool enter) {
        std::vector<GameObject*> targets{self->gameObject()};
        if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject())
            targets.push_back(rb->gameObject());
        for (GameObject* g : targets) {
            if (g->destroyPending()) continue;
            std::vector<Ref<Component>> comps;
            for (auto& c : g->components()) comps.emplace_back(c.get());
            Ref<Collider> otherRef(other);
            for (auto& ref : comps) {
                Component* c = ref.get();
                if (!c || !otherRef) continue;
                if (enter)
                    c->OnTriggerEnter(otherRef.get());
                else
                    c->OnTriggerExit(otherRef.get());
            }
        }
    };
    // A collider that was switched off or destroyed leaves without a callback.
    for (auto& p : exited) {
        if (!p.a || !p.b || !p.a->live() || !p.b->live()) continue;
        notify(p.a.get(), p.b.get(), false);
        if (p.a && p.b) notify(p.b.get(), p.a.get(), false);
    }
    for (auto& p : entered) {
        if (!p.a || !p.b) continue;
        notify(p.a.get(), p.b.get(), true);
        if (p.a && p.b) notify(p.b.get(), p.a.get(), true);
    }
}

// ---- queries ----

Collider* PhysicsWorld::colliderOf(const btCollisionObject* o, int childIndex) const {
    auto* b = static_cast<PhysicsBody*>(o->getUserPointer());
    return b ? b->colliderAt(childIndex) : nullptr;
}

// Filters an object for rays and overlap tests by layer and trigger setting. The default mask ~(1
// << 2) has bit 2 clear, so a body on layer 2 is refused and one on layer 0 accepted. The mask is
// shifted as unsigned so that -1, all layers, works for layer 31 too.
bool PhysicsWorld::queryAccepts(const btCollisionObject* o, int layerMask, bool hitTriggers) const {
    auto* b = static_cast<PhysicsBody*>(o->getUserPointer());
    if (!b) return false;
    if (!((unsigned(layerMask) >> unsigned(std::clamp(b->layer, 0, 31))) & 1u)) return false;
    if (b->trigger && !hitTriggers) return false;
    return true;
}

} // namespace gs
