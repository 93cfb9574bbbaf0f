#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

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

bool wantsTriggers(QueryTriggerInteraction q) {
    if (q == QueryTriggerInteraction::Collide) return true;
    if (q == QueryTriggerInteraction::Ignore) return false;
    return hitTriggersGlobal;
}

void prepare() {
    if (autoSync) PhysicsWorld::get().syncTransforms();
    else PhysicsWorld::get().flush();
}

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
    hit.normal = len > 1e-9f ? normal / len : normal;
    hit.distance = distance;
}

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
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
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
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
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
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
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
        if (cp.getDistance() > 1e-4f) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
        int index = w0->getCollisionObject() == self ? i1 : i0;
        auto* c = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
        if (!c) c = PhysicsWorld::get().colliderOf(other->getCollisionObject(), index);
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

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

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    glm::vec3 dir = unit(direction);
    if (dir == glm::vec3(0.0f) || !(maxDistance > 0.0f)) return false;
    prepare();
    float len = std::min(maxDistance, kMaxRay);
    glm::vec3 to = origin + dir * len;
    ClosestRay cb(layerMask, wantsTriggers(triggers), origin);
    PhysicsWorld::get().world()->rayTest(toBt(origin), toBt(to), cb);
    if (!cb.object) return false;
    Collider* c = PhysicsWorld::get().colliderOf(cb.object, cb.child);
    float d = float(cb.m_closestHitFraction) * len;
    fill(hit, c, origin + dir * d, toGlm(cb.normal), d);
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    glm::vec3 dir = unit(direction);
    if (dir == glm::vec3(0.0f) || !(maxDistance > 0.0f)) return out;
    prepare();
    float len = std::min(maxDistance, kMaxRay);
    AllRays cb(layerMask, wantsTriggers(triggers), origin);
    PhysicsWorld::get().world()->rayTest(toBt(origin), toBt(origin + dir * len), cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](const AllRays::Hit& a, const AllRays::Hit& b) { return a.fraction < b.fraction; });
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
    if (len < 1e-9f) return false;
    return Raycast(start, d, hit, len, layerMask, triggers);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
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
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    Overlaps cb(layerMask, wantsTriggers(triggers), &probe);
    PhysicsWorld::get().world()->contactTest(&probe, cb);
    return cb.found;
}

bool Physics::CheckSphere(const glm::vec3& center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::get().ignoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !PhysicsWorld::get().layersCollide(a, b); }

glm::vec3 Physics::gravity() { return PhysicsWorld::get().gravity(); }
void Physics::gravity(const glm::vec3& g) { PhysicsWorld::get().gravity(g); }
bool Physics::queriesHitTriggers() { return hitTriggersGlobal; }
void Physics::queriesHitTriggers(bool v) { hitTriggersGlobal = v; }
bool Physics::autoSyncTransforms() { return autoSync; }
void Physics::autoSyncTransforms(bool v) { autoSync = v; }
void Physics::SyncTransforms() { PhysicsWorld::get().syncTransforms(); }

void Physics::ResetSettings() {
    hitTriggersGlobal = true;
    autoSync = false;
    PhysicsWorld::get().resetSettings();
}

} // namespace gs
