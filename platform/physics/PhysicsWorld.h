#pragma once
// Platform-internal: the Bullet world behind the colliders, rigid bodies, joints and the Physics
// queries. Game code uses Physics.h and the components; only sources of platform/physics (and
// benchmarks comparing against raw Bullet) include this header.
//
// Each enabled collider or rigid body in an active object owns one Bullet object:
// - a Rigidbody owns a btRigidBody shaped by every collider below it that has no rigid body of its
//   own (a compound when there are several, or when the collider sits on a child object);
// - a collider without a rigid body, a trigger and a character controller own a plain collision
//   object that follows its transform.
// Changes (components added, removed, resized, switched) only mark things dirty; flush() rebuilds
// them before the next step or query, so building a scene costs one pass.

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace gs {

class Collider;
class Rigidbody;
class Joint;
class Transform;

// A collider's Bullet shape at the scale its transform had when it was built.
struct ColliderShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    glm::vec3 offset{0.0f}; // shape centre in the collider's transform frame, scaled
    glm::vec3 scale{1.0f};
};

struct JointConstraint {
    std::unique_ptr<btTypedConstraint> constraint;
    Rigidbody* a = nullptr;
    Rigidbody* b = nullptr;
    bool noCollision = false; // the joined bodies do not collide with each other
    bool inWorld = false;     // only while one of the bodies is dynamic
};

struct PhysicsBody;

// The compound holding a limb group's shapes. Its children sit in world space (the group's own
// object never moves) and are placed, and its box set, by the world as the limbs move: Bullet's
// own child updates would work out each child's box again, and the group's box from all of them.
class LimbGroupShape : public btCompoundShape {
public:
    LimbGroupShape() : btCompoundShape(false, 12) {}
    void place(int child, const btTransform& at) { m_children[child].m_transform = at; }
    void box(const btVector3& lo, const btVector3& hi) {
        m_localAabbMin = lo;
        m_localAabbMax = hi;
    }
};

// The limbs of one ragdoll on one layer while they follow their bones. A crowd would otherwise
// put a dozen broadphase entries per body into Bullet's tree, each re-entered (and searched for
// pairs) as its limb swings; as one entry the crowd costs the tree one box per body, and a ray
// that enters the box tests the limbs inside it exactly (see Physics.cpp).
struct LimbGroup {
    std::pair<std::uint64_t, int> key; // the ragdoll's object and the layer
    PhysicsBody* body = nullptr;       // the group's own body, whose object is in Bullet's world
    LimbGroupShape shape;
    std::vector<PhysicsBody*> members; // by child index of the shape
    bool due = false;                  // a member moved in this sync: the box is set again
};

struct PhysicsBody {
    enum class Kind : std::uint8_t { Static, Kinematic, Dynamic };
    Kind kind = Kind::Static;
    bool trigger = false;
    bool character = false;
    bool attached = false; // part of, or riding on, a rigid body (for the trigger rules)
    int layer = 0;
    Rigidbody* rigidbody = nullptr;  // the body of a Rigidbody
    Collider* collider = nullptr;    // the own body of a collider
    std::vector<Collider*> children; // colliders shaping a Rigidbody's body, by compound index
    Transform* transform = nullptr;  // whose pose the body follows, or writes when dynamic
    unsigned version = 0;            // transform version last read or written
    std::vector<unsigned> childVersions;
    glm::vec3 offset{0.0f};                    // body origin in the transform's rotated, scaled frame
    glm::vec3 scale{1.0f};                     // transform scale the shapes were built for
    unsigned scaleVersion = ~0u;               // transform scale version last compared with `scale`
    std::unique_ptr<btCollisionObject> object; // a btRigidBody for Rigidbody bodies
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    bool inWorld = false;
    int depth = 0;
    // Bookkeeping of the moved-only passes (see PhysicsWorld::syncTransforms).
    std::vector<Transform*> watched; // transforms whose change notices reach this body
    unsigned touchStamp = 0;
    bool kinematicDue = false;    // a kinematic pose to turn into a velocity at the next step
    bool velocityPending = false; // the last step's kinematic velocity is still to be worked out
    bool boxValid = false;        // boxMin/boxMax hold the follower's broadphase entry
    btVector3 boxMin{0, 0, 0}, boxMax{0, 0, 0};
    bool kinematicSaved = false; // got a velocity at the last step: must be saved again
    bool held = false;           // moved while its body's pose was held: synced when released
    // A limb of a group: its object stays out of Bullet's world (joints and velocities still use
    // it) and its shape is child `groupIndex` of the group body's compound; boxMin/boxMax hold
    // its shape's box.
    PhysicsBody* group = nullptr;
    int groupIndex = -1;
    std::unique_ptr<LimbGroup> limbs; // set on the body of a limb group

    btRigidBody* rigid() const { return static_cast<btRigidBody*>(object.get()); }
    bool hasBody() const { return kind != Kind::Static || attached || character; }
    Collider* colliderAt(int childIndex) const;
};

class PhysicsWorld {
public:
    static PhysicsWorld& get();

    btDiscreteDynamicsWorld* world() { return world_.get(); }

    // Components report changes; the work happens in flush().
    void colliderChanged(Collider* c);
    void rigidbodyChanged(Rigidbody* rb);
    void jointChanged(Joint* j);
    void colliderGone(Collider* c);
    void rigidbodyGone(Rigidbody* rb);
    void jointGone(Joint* j);
    // The kinematic switch of a live body: no rebuild, only flags and the broadphase entry.
    void kinematicChanged(Rigidbody* rb);

    void flush();
    // Reads the pose of every body whose transform moved (and teleported dynamic bodies). Only
    // bodies on the transforms' moved queue are visited, so a scene of resting hit boxes costs
    // nothing; layers are looked at only after some object changed its layer.
    void syncTransforms();
    // One fixed step: sync in, simulate, write dynamic poses back.
    void step(float dt);
    void dispatchTriggers();

    // Settings
    glm::vec3 gravity() const { return gravity_; }
    void gravity(const glm::vec3& g);
    bool layersCollide(int a, int b) const;
    void ignoreLayerCollision(int a, int b, bool ignore);
    void resetSettings();

    // Queries
    Collider* colliderOf(const btCollisionObject* o, int childIndex) const;
    bool queryAccepts(const btCollisionObject* o, int layerMask, bool hitTriggers) const;
    bool pairAllowed(const PhysicsBody* a, const PhysicsBody* b) const;

    void setPose(PhysicsBody* b, const glm::vec3& pos, const glm::quat& rot);
    // World pose of the body as its transform places it now.
    void poseFromTransform(const PhysicsBody* b, glm::vec3& pos, glm::quat& rot) const;
    void readdBody(PhysicsBody* b);
    // A kinematic body's velocity of the last step is worked out only when something needs it
    // (the solver meeting it in a contact or a joint, a read of Rigidbody::velocity, the switch
    // to dynamic): most hit boxes touch nothing, and the work is a rotation difference each.
    void settleVelocity(PhysicsBody* b);

    const std::vector<Collider*>& colliders() const { return colliders_; }
    void registerCollider(Collider* c);
    void unregisterCollider(Collider* c);

    std::size_t bodyCount() const { return followers_.size() + dynamics_.size(); }

private:
    friend class FollowingWorld;
    PhysicsWorld();
    // The step's broadphase pass: awake dynamic bodies (moved followers refresh theirs as they
    // are synced), and the held ones kept among the moving entries.
    void refreshBoxes();
    // The step's kinematic velocities: bodies moved since the last step, and those that moved
    // at the last one (their velocity falls back to zero).
    void saveKinematicStates(float dt);
    void saveKinematic(PhysicsBody* b, float dt);
    // Before the solver: the velocities owed to kinematic bodies it is about to meet.
    void settleContactVelocities();
    // A limb group touching a dynamic body moves, for the solver, as the touched limb does (the
    // group is one Bullet body: with several limbs touched, the last one found).
    void lendLimbVelocity(const btCollisionObject* o, int child);
    void watchBody(PhysicsBody* b);
    void unwatchBody(PhysicsBody* b);
    void unwatchTransform(PhysicsBody* b, Transform* t);
    void forgetDue(PhysicsBody* b);
    void rescale(PhysicsBody* b);
    void refreshFollowerBox(PhysicsBody* b);
    // The broadphase entry of a follower whose box (threshold included) is lo..hi.
    void placeFollowerBox(PhysicsBody* b, const btVector3& lo, const btVector3& hi);
    // Limb groups: a kinematic ragdoll limb of one primitive shape joins the group of its ragdoll
    // and layer, made when the first limb comes and dropped with the last.
    PhysicsBody* limbGroupFor(PhysicsBody* b);
    void joinLimbGroup(PhysicsBody* b, PhysicsBody* group);
    void leaveLimbGroup(PhysicsBody* b);
    // A member's new pose: its object, its child of the compound and its box.
    void placeLimb(PhysicsBody* b, const btTransform& at);
    // The groups whose members moved in this sync: their boxes and broadphase entries.
    void refreshLimbGroups();
    void refreshLimbGroup(PhysicsBody* group);
    // Bullet's world membership of a body, or of its shape in a limb group.
    void enterBullet(PhysicsBody* b);
    void leaveBullet(PhysicsBody* b);
    void installHooks();
    void rebuildColliderBody(Collider* c);
    void rebuildRigidbody(Rigidbody* rb);
    void removeBody(PhysicsBody* b);
    void addBody(PhysicsBody* b);
    void rebuildJoint(Joint* j);
    void removeJointsOf(Rigidbody* rb);
    void dropConstraint(Joint* j);
    void placeConstraint(Joint* j);
    void placeConstraintsOf(Rigidbody* rb);
    void writeBack();
    void sortDynamics();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<Collider*> colliders_; // live colliders, for navigation baking
    std::vector<Collider*> dirtyColliders_;
    std::vector<Rigidbody*> dirtyBodies_;
    std::vector<Joint*> dirtyJoints_;
    std::vector<Joint*> joints_;
    std::vector<PhysicsBody*> followers_; // static, kinematic, trigger and character bodies
    std::vector<PhysicsBody*> dynamics_;  // parents before children (pose write-back order)
    bool dynamicsUnsorted_ = false;
    // Bodies following each watched transform, at the transform's follower slot.
    std::vector<std::vector<PhysicsBody*>> followersOf_;
    std::vector<int> freeSlots_;
    std::vector<Transform*> moved_;     // scratch: the taken moved queue
    std::vector<PhysicsBody*> touched_; // scratch: bodies on moved transforms
    std::vector<PhysicsBody*> kinematicDue_;
    std::vector<PhysicsBody*> kinematicSaved_;
    std::vector<PhysicsBody*> held_;
    std::map<std::pair<std::uint64_t, int>, std::unique_ptr<PhysicsBody>> limbGroups_;
    std::vector<PhysicsBody*> groupsDue_;
    std::vector<PhysicsBody*> groupsMoving_; // given a limb's velocity for the last step
    unsigned touchStamp_ = 0;
    bool stepping_ = false;   // inside step()'s own sync
    float velocityDt_ = 0.0f; // the last step's length, for the velocities still owed
    unsigned layerStamp_ = ~0u;

    struct TriggerPair {
        std::uint64_t ida, idb;
        Ref<Collider> a, b;
        bool operator<(const TriggerPair& o) const { return ida != o.ida ? ida < o.ida : idb < o.idb; }
        bool operator==(const TriggerPair& o) const { return ida == o.ida && idb == o.idb; }
    };
    std::vector<TriggerPair> triggerPairs_;

    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::uint32_t collideMask_[32];
    bool hooksInstalled_ = false;
};

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }
inline btTransform toBt(const glm::vec3& p, const glm::quat& q) { return btTransform(toBt(q), toBt(p)); }

} // namespace gs
