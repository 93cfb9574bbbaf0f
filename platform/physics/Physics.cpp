#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace gs {

GS_REGISTER_STRUCT(RaycastHit)

void RaycastHit::Reflect(TypeBuilder<RaycastHit>& t) {
    t.field("collider", &RaycastHit::collider)
        .field("transform", &RaycastHit::transform)
        .field("point", &RaycastHit::point)
        .field("normal", &RaycastHit::normal)
        .field("distance", &RaycastHit::distance);
}

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

namespace {

bool hitTriggersGlobal = true;
bool autoSync = false;

// Longest ray handed to Bullet: "infinite" rays stay numerically sane.
constexpr float kMaxRay = 10000.0f;

// An explicit Collide or Ignore overrides the global switch, which is read at the time of the
// query.
bool wantsTriggers(QueryTriggerInteraction q) {
    if (q == QueryTriggerInteraction::Collide) return true;
    if (q == QueryTriggerInteraction::Ignore) return false;
    return hitTriggersGlobal;
}

void prepare() {
    if (autoSync)
        PhysicsWorld::get().syncTransforms();
    else
        PhysicsWorld::get().flush();
}

// ClosestPoint returns the point itself when it lies inside, so a near-zero gap means inside or on
// the surface. A non-convex mesh is a surface without an interior, so it is answered first and a
// ray starting on one of its triangles can still hit.
bool containsPoint(const Collider* c, const glm::vec3& p) {
    if (c->geometry().kind == ColliderGeometry::Kind::Mesh && !c->geometry().convex) return false;
    return glm::length(c->ClosestPoint(p) - p) < 1e-5f;
}

void fill(RaycastHit& hit, Collider* c, const glm::vec3& point, const glm::vec3& normal, float distance) {
    hit.collider.reset(c);
    hit.transform.reset(c ? c->transform() : nullptr);
    hit.rigidbody.reset(c ? c->attachedRigidbody() : nullptr);
    hit.point = point;
    float len = glm::length(normal);
    // A near-zero normal is stored as it is, because dividing by its length would give NaN or huge
    // values.
    hit.normal = len > 1e-9f ? normal / len : normal;
    hit.distance = distance;
}

// Bullet puts the child number of a compound shape or the triangle number of a mesh in this field.
// -1 means the shape has no parts to tell apart.
int childIndex(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

struct ClosestRay : btCollisionWorld::RayResultCallback {
    int mask;
    bool triggers;
    glm::vec3 origin;
    const btCollisionObject* object = nullptr;
    int child = -1;
    btVector3 normal;
    ClosestRay(int m, bool t, const glm::vec3& o) : mask(m), triggers(t), origin(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsWorld::get().queryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        int idx = childIndex(r.m_localShapeInfo);
        if (r.m_hitFraction < 1e-6f) {
            Collider* c = PhysicsWorld::get().colliderOf(r.m_collisionObject, idx);
            if (c && containsPoint(c, origin)) return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        object = r.m_collisionObject;
        child = idx;
        normal =
            normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct AllRays : btCollisionWorld::RayResultCallback {
    int mask;
    bool triggers;
    glm::vec3 origin;
    struct Hit {
        const btCollisionObject* object;
        int child;
        float fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;
    AllRays(int m, bool t, const glm::vec3& o) : mask(m), triggers(t), origin(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsWorld::get().queryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int idx = childIndex(r.m_localShapeInfo);
        if (r.m_hitFraction < 1e-6f) {
            Collider* c = PhysicsWorld::get().colliderOf(r.m_collisionObject, idx);
            if (c && containsPoint(c, origin)) return m_closestHitFraction;
        }
        m_collisionObject = r.m_collisionObject;
        btVector3 n =
            normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({r.m_collisionObject, idx, float(r.m_hitFraction), n});
        return m_closestHitFraction;
    }
};

struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    int mask;
    bool triggers;
    const btCollisionObject* object = nullptr;
    int child = -1;
    btVector3 point, normal;
    ClosestSweep(int m, bool t) : mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsWorld::get().queryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        object = r.m_hitCollisionObject;
        child = childIndex(r.m_localShapeInfo);
        point = r.m_hitPointLocal;
        normal =
            normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
    int mask;
    bool triggers;
    const btCollisionObject* self;
    std::vector<Collider*> found;
    Overlaps(int m, bool t, const btCollisionObject* s) : mask(m), triggers(t), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsWorld::get().queryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet also reports points that are close but not touching. A positive distance is a gap
        // and a negative one is penetration, so anything up to 0.0001 counts as contact.
        if (cp.getDistance() > 1e-4f) return 0;
        // The probe may arrive as either side of the pair, so the object and the index must both
        // be taken from the opposite side.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
        int index = w0->getCollisionObject() == self ? i1 : i0;
        auto* c = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
        if (!c) c = PhysicsWorld::get().colliderOf(other->getCollisionObject(), index);
        // One collider can yield several contact points, so it is added only the first time.
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

// ---- rays: Bullet asked only about the shapes that may be the nearest hit ----
//
// Bullet tests a ray against each convex shape whose box it crosses with one general iterative
// method, a few microseconds a shape, and a shot across a crowd crosses the boxes of dozens of
// hit capsules. For boxes, spheres and capsules a closed-form test first finds where the ray
// would enter the shape grown by kRaySkin, or that it passes clear; the candidates are then
// handed to Bullet nearest first, and once Bullet has a hit nearer than where the next one
// begins, the rest cannot be nearer. Bullet still decides every hit, so hits, points and
// normals are Bullet's. Its method stops within a centimetre of a surface: the skin is wider.

constexpr float kRaySkin = 0.05f;

// Where the ray from `o` along unit `d` enters the ball of radius r about the origin (0 from
// inside), or -1 when it passes clear within `len`.
float ballEntry(const btVector3& o, const btVector3& d, float len, float r) {
    // With unit d, the crossings solve t * t + 2 * b * t + c = 0, so t = -b - root or -b + root.
    // For o = (-5, 0, 0), d = (1, 0, 0) and r = 1: c = 24, b = -5, h = 1, and the entry is 5 - 1 =
    // 4.
    const float c = o.length2() - r * r;
    if (c <= 0.0f) return 0.0f;
    const float b = o.dot(d), h = b * b - c;
    if (h < 0.0f) return -1.0f;
    const float root = std::sqrt(h);
    // The ball is missed when it lies wholly behind the start or when the entry is past the end of
    // the ray.
    if (-b + root < 0.0f || -b - root > len) return -1.0f;
    return std::max(-b - root, 0.0f);
}

// Narrows enter..leave, distances along the ray from `o` along unit `d`, to the span it spends
// inside the box of half extents h about the origin; `face` becomes the axis of the faces it
// enters by. False when the span is empty.
bool boxSpan(const btVector3& o, const btVector3& d, const btVector3& h, float& enter, float& leave, int& face) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-9f) {
            if (std::abs(o[i]) > h[i]) return false;
            continue;
        }
        float t0 = (-h[i] - o[i]) / d[i], t1 = (h[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            face = i;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

// How far along the ray from `from` to `to` (a fraction of it) the shape may first be hit:
// -1 when the ray certainly misses it, 0 for a start inside it and for shapes not solved here.
float entryBound(const btCollisionShape* shape, const btTransform& at, const btVector3& from, const btVector3& to) {
    const int type = shape->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE) return 0.0f;
    if (!(shape->getLocalScaling() - btVector3(1, 1, 1)).fuzzyZero()) return 0.0f;
    const btTransform inv = at.inverse();
    const btVector3 o = inv * from;
    btVector3 d = inv.getBasis() * (to - from);
    const float len = d.length();
    if (len < 1e-6f) return 0.0f;
    d /= len;
    float t = -1.0f;
    if (type == SPHERE_SHAPE_PROXYTYPE) {
        t = ballEntry(o, d, len, static_cast<const btSphereShape*>(shape)->getRadius() + kRaySkin);
    } else if (type == BOX_SHAPE_PROXYTYPE) {
        // The slabs of the grown box: the ray misses when the spans it spends inside them do not meet.
        const btVector3 h =
            static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin() + btVector3(kRaySkin, kRaySkin, kRaySkin);
        float enter = 0.0f, leave = len;
        int face = 0;
        if (!boxSpan(o, d, h, enter, leave, face)) return -1.0f;
        t = enter;
    } else {
        // A capsule: the points within r of its core segment along the up axis, that is the two
        // end balls and the cylinder between them. A ray that meets the cylinder's side beyond
        // an end comes into that end's ball first.
        const auto* cap = static_cast<const btCapsuleShape*>(shape);
        const int up = cap->getUpAxis();
        const float r = cap->getRadius() + kRaySkin, half = cap->getHalfHeight();
        btVector3 end(0, 0, 0);
        end[up] = half;
        for (float e : {ballEntry(o - end, d, len, r), ballEntry(o + end, d, len, r)})
            if (e >= 0.0f && (t < 0.0f || e < t)) t = e;
        btVector3 oq = o, dq = d;
        oq[up] = 0.0f;
        dq[up] = 0.0f;
        const float a = dq.length2();
        const float b = oq.dot(dq), c = oq.length2() - r * r;
        if (a > 1e-12f && b * b - a * c >= 0.0f) {
            const float root = std::sqrt(b * b - a * c);
            const float t0 = std::max((-b - root) / a, 0.0f), t1 = (-b + root) / a;
            const float y = o[up] + d[up] * t0;
            if (t1 >= 0.0f && t0 <= len && y >= -half && y <= half && (t < 0.0f || t0 < t)) t = t0;
        } else if (a <= 1e-12f && c <= 0.0f && std::abs(o[up]) <= half) {
            t = 0.0f; // along the axis from inside
        }
    }
    return t < 0.0f ? -1.0f : t / len;
}

// Where the ray from `o` along unit `d` first meets the ball of radius r about the origin,
// from outside, within `len`; -1 when it does not.
float ballHit(const btVector3& o, const btVector3& d, float len, float r) {
    const float c = o.length2() - r * r;
    if (c <= 0.0f) return -1.0f;
    const float b = o.dot(d), h = b * b - c;
    if (h < 0.0f) return -1.0f;
    const float t = -b - std::sqrt(h);
    return t < 0.0f || t > len ? -1.0f : t;
}

// The limbs of a group are hit exactly: the first point of the box, ball or capsule the ray
// from `from` to `to` meets, as a fraction of the ray, and the surface's outward normal there in
// world space; -1 when it passes clear or starts inside the shape (a ray leaving a limb does not
// hit it). Bullet's iterative cast can report a grazing ray as a hit beside the shape.
float exactHit(const btCollisionShape* shape, const btTransform& at, const btVector3& from, const btVector3& to,
               btVector3& normal) {
    const btTransform inv = at.inverse();
    const btVector3 o = inv * from;
    btVector3 d = inv.getBasis() * (to - from);
    const float len = d.length();
    if (len < 1e-6f) return -1.0f;
    d /= len;
    float t = -1.0f;
    btVector3 n(0, 0, 0);
    switch (shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape*>(shape)->getRadius();
            t = ballHit(o, d, len, r);
            if (t >= 0.0f) n = (o + d * t) / r;
            break;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            if (std::abs(o.x()) <= h.x() && std::abs(o.y()) <= h.y() && std::abs(o.z()) <= h.z()) return -1.0f;
            float enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
            int face = 0;
            if (!boxSpan(o, d, h, enter, leave, face) || enter < 0.0f || enter > len) return -1.0f;
            t = enter;
            n[face] = d[face] < 0.0f ? 1.0f : -1.0f;
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* cap = static_cast<const btCapsuleShape*>(shape);
            const int up = cap->getUpAxis();
            const float r = cap->getRadius(), half = cap->getHalfHeight();
            btVector3 core(0, 0, 0);
            core[up] = std::clamp(o[up], -half, half);
            if ((o - core).length2() <= r * r) return -1.0f;
            // The capsule is its side between the ends and a ball at each end; from outside, the
            // ray meets it where it first meets one of the three.
            btVector3 end(0, 0, 0);
            end[up] = half;
            for (const btVector3& e : {end, -end}) {
                const float te = ballHit(o - e, d, len, r);
                if (te >= 0.0f && (t < 0.0f || te < t)) {
                    t = te;
                    n = (o - e + d * te) / r;
                }
            }
            btVector3 oq = o, dq = d;
            oq[up] = 0.0f;
            dq[up] = 0.0f;
            const float a = dq.length2(), b = oq.dot(dq), c = oq.length2() - r * r;
            if (a > 1e-12f && c > 0.0f && b * b - a * c >= 0.0f) {
                const float ts = (-b - std::sqrt(b * b - a * c)) / a;
                const float y = o[up] + d[up] * ts;
                if (ts >= 0.0f && ts <= len && y >= -half && y <= half && (t < 0.0f || ts < t)) {
                    t = ts;
                    n = (oq + dq * ts) / r;
                }
            }
            break;
        }
        default: return -1.0f;
    }
    if (t < 0.0f) return -1.0f;
    normal = at.getBasis() * n;
    return t / len;
}

// Walks the broadphase as Bullet's own ray test does, gathering what it crosses, then asks
// Bullet about the candidates nearest first (see above). The limbs inside a limb group's entry
// are solved here and need no question to Bullet.
struct RayWalk : btBroadphaseRayCallback {
    struct Candidate {
        btCollisionObject* object;
        float entry;
        int child = -1; // the limb of a group, hit exactly at `entry`
        btVector3 normal{0, 0, 0};
    };
    btVector3 from, to;
    btCollisionWorld::RayResultCallback& result;
    std::vector<Candidate>& candidates;
    RayWalk(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& r, std::vector<Candidate>& c)
        : from(f), to(t), result(r), candidates(c) {
        candidates.clear();
        btVector3 dir = (t - f).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0 ? 1u : 0u;
        }
        m_lambda_max = dir.dot(t - f);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(object->getBroadphaseHandle())) return true;
        if (const auto* group = static_cast<const PhysicsBody*>(object->getUserPointer()); group && group->limbs) {
            const auto& members = group->limbs->members;
            for (std::size_t i = 0; i < members.size(); ++i) {
                const btCollisionObject* limb = members[i]->object.get();
                btVector3 normal;
                const float hit = exactHit(limb->getCollisionShape(), limb->getWorldTransform(), from, to, normal);
                if (hit >= 0.0f) candidates.push_back({object, hit, int(i), normal});
            }
            return true;
        }
        const float entry = entryBound(object->getCollisionShape(), object->getWorldTransform(), from, to);
        if (entry >= 0.0f) candidates.push_back({object, entry});
        return true;
    }
    void finish() {
        // Ties keep the broadphase's order, so a run is the same on every machine.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.entry < b.entry; });
        btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
        for (const Candidate& c : candidates) {
            if (btScalar(c.entry) >= result.m_closestHitFraction) break;
            if (c.child >= 0) {
                btCollisionWorld::LocalShapeInfo limb{-1, c.child};
                btCollisionWorld::LocalRayResult hit(c.object, &limb, c.normal, c.entry);
                result.addSingleResult(hit, true);
                continue;
            }
            btCollisionWorld::rayTestSingle(fromT, toT, c.object, c.object->getCollisionShape(), c.object->getWorldTransform(),
                                            result);
        }
    }
};

void rayTest(const glm::vec3& from, const glm::vec3& to, btCollisionWorld::RayResultCallback& result) {
    // Kept per thread to save an allocation for each ray. A result callback must not cast another
    // ray on the same thread, since that would clear this list while finish() is walking it.
    static thread_local std::vector<RayWalk::Candidate> candidates;
    RayWalk walk(toBt(from), toBt(to), result, candidates);
    PhysicsWorld::get().world()->getBroadphase()->rayTest(walk.from, walk.to, walk);
    walk.finish();
}

// A direction too short to normalise becomes the zero vector, which the casts check for and
// reject.
glm::vec3 unit(const glm::vec3& d) {
    float len = glm::length(d);
    return len > 1e-12f ? d / len : glm::vec3(0.0f);
}

} // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    glm::vec3 dir = unit(direction);
    if (dir == glm::vec3(0.0f) || !(maxDistance > 0.0f)) return false;
    prepare();
    float len = std::min(maxDistance, kMaxRay);
    glm::vec3 to = origin + dir * len;
    ClosestRay cb(layerMask, wantsTriggers(triggers), origin);
    rayTest(origin, to, cb);
    if (!cb.object) return false;
    Collider* c = PhysicsWorld::get().colliderOf(cb.object, cb.child);
    float d = float(cb.m_closestHitFraction) * len;
    fill(hit, c, origin + dir * d, toGlm(cb.normal), d);
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    glm::vec3 dir = unit(direction);
    if (dir == glm::vec3(0.0f) || !(maxDistance > 0.0f)) return out;
    prepare();
    float len = std::min(maxDistance, kMaxRay);
    AllRays cb(layerMask, wantsTriggers(triggers), origin);
    rayTest(origin, origin + dir * len, cb);
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const AllRays::Hit& a, const AllRays::Hit& b) { return a.fraction < b.fraction; });
    // One hit per collider: the nearest (a mesh reports every triangle it crosses).
    for (const auto& h : cb.hits) {
        Collider* c = PhysicsWorld::get().colliderOf(h.object, h.child);
        if (!c) continue;
        if (std::any_of(out.begin(), out.end(), [c](const RaycastHit& r) { return r.collider.get() == c; })) continue;
        RaycastHit hit;
        float d = h.fraction * len;
        fill(hit, c, origin + dir * d, toGlm(h.normal), d);
        out.push_back(hit);
    }
    return out;
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    glm::vec3 d = end - start;
    float len = glm::length(d);
    // Coinciding ends give no direction. Otherwise d is passed on at full length, as Raycast
    // normalises it and len limits the reach.
    if (len < 1e-9f) return false;
    return Raycast(start, d, hit, len, layerMask, triggers);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    glm::vec3 dir = unit(direction);
    if (dir == glm::vec3(0.0f) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
    prepare();
    float len = std::min(maxDistance, kMaxRay);
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), toBt(origin));
    btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * len));
    ClosestSweep cb(layerMask, wantsTriggers(triggers));
    PhysicsWorld::get().world()->convexSweepTest(&sphere, from, to, cb);
    if (!cb.object) return false;
    Collider* c = PhysicsWorld::get().colliderOf(cb.object, cb.child);
    fill(hit, c, toGlm(cb.point), toGlm(cb.normal), float(cb.m_closestHitFraction) * len);
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    if (!(radius > 0.0f)) return {};
    prepare();
    btSphereShape sphere(radius);
    // The probe is never added to the world and lives only for this call. Its address goes to the
    // callback, which needs it to tell the probe from the object it touches.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    Overlaps cb(layerMask, wantsTriggers(triggers), &probe);
    PhysicsWorld::get().world()->contactTest(&probe, cb);
    return cb.found;
}

bool Physics::CheckSphere(const glm::vec3& center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    // Builds the full list of overlaps, so it costs as much as OverlapSphere.
    return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::get().ignoreLayerCollision(a, b, ignore); }
// The world stores the opposite sense, so true here means the two layers do not collide.
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !PhysicsWorld::get().layersCollide(a, b); }

glm::vec3 Physics::gravity() { return PhysicsWorld::get().gravity(); }
void Physics::gravity(const glm::vec3& g) { PhysicsWorld::get().gravity(g); }
bool Physics::queriesHitTriggers() { return hitTriggersGlobal; }
void Physics::queriesHitTriggers(bool v) { hitTriggersGlobal = v; }
bool Physics::autoSyncTransforms() { return autoSync; }
void Physics::autoSyncTransforms(bool v) { autoSync = v; }
void Physics::SyncTransforms() { PhysicsWorld::get().syncTransforms(); }

// The two query switches live in this file, not in the physics world, so they have to be restored
// separately from the world's settings.
void Physics::ResetSettings() {
    hitTriggersGlobal = true;
    autoSync = false;
    PhysicsWorld::get().resetSettings();
}

} // namespace gs
