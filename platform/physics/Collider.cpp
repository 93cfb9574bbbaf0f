/*
 * Keeps a collider's place in the physics world in step with its object, and computes its
 * world-space box, nearest point and triangles. registered_ records that place: activation,
 * OnDestroy and the destructor change it before calling the world, and the setters and
 * shapeChanged notify the world only while it is set. The geometric queries each call worldShape,
 * which combines the subclass's geometry() with the transform as it stands, so they cache nothing
 * and work for an unregistered collider too.
 */
#include "platform/physics/Collider.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace gs {

GS_REGISTER_COMPONENT(Collider)

void Collider::Reflect(TypeBuilder<Collider>& t) {
    using GetB = bool (Collider::*)() const;
    using SetB = void (Collider::*)(bool);
    t.property("enabled", GetB(&Collider::enabled), SetB(&Collider::enabled))
        .property("isTrigger", GetB(&Collider::isTrigger), SetB(&Collider::isTrigger));
}

Collider::Collider() = default;

// Covers a collider deleted while still registered; after OnDestroy the flag is already clear. The
// subclass part is gone by now, so geometry() can no longer be called on this object.
Collider::~Collider() {
    if (registered_) {
        registered_ = false;
        PhysicsWorld::get().unregisterCollider(this);
    }
}

void Collider::enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (registered_) PhysicsWorld::get().colliderChanged(this);
}

void Collider::isTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    if (registered_) PhysicsWorld::get().colliderChanged(this);
}

void Collider::shapeChanged() {
    if (registered_) PhysicsWorld::get().colliderChanged(this);
}

// A repeated notification returns early, so nothing is registered or removed twice. The flag is
// set first so that live() already gives the new answer while the world handles the call.
void Collider::OnActiveChanged(bool active) {
    if (active == registered_) return;
    registered_ = active;
    if (active)
        PhysicsWorld::get().registerCollider(this);
    else
        PhysicsWorld::get().unregisterCollider(this);
}

void Collider::OnDestroy() {
    if (!registered_) return;
    registered_ = false;
    PhysicsWorld::get().unregisterCollider(this);
}

const std::vector<Collider*>& Collider::All() { return PhysicsWorld::get().colliders(); }

Rigidbody* Collider::attachedRigidbody() const {
    if (registered_) {
        // attached_ is a cached result, so pending world changes are flushed before it is read. An
        // unregistered collider walks up the parents below instead, starting at its own object so
        // that the nearest body wins.
        PhysicsWorld::get().flush();
        return attached_;
    }
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

namespace {

// The collider in world space: a point frame plus the measures the kind needs.
struct WorldShape {
    ColliderGeometry::Kind kind;
    glm::vec3 center{0.0f};
    glm::mat3 axes{1.0f};       // unit axes
    glm::vec3 half{0.0f};       // box
    float radius = 0.0f;        // sphere, capsule
    glm::vec3 a{0.0f}, b{0.0f}; // capsule segment
    glm::mat4 matrix{1.0f};     // mesh: local to world
    std::shared_ptr<const ColliderMesh> mesh;
};

// Scale signs are dropped so that mirroring cannot turn a half extent or radius negative;
// ClosestPoint relies on this when it clamps between -half and half.
WorldShape worldShape(const Collider& c) {
    ColliderGeometry g = c.geometry();
    const Transform* t = c.transform();
    WorldShape w;
    w.kind = g.kind;
    glm::vec3 s = glm::abs(t->lossyScale());
    // The quaternion takes w first, so this is the identity: an upright capsule gets world axes,
    // and its centre offset is scaled but not rotated.
    glm::quat q = g.upright ? glm::quat(1, 0, 0, 0) : t->rotation();
    w.axes = glm::mat3_cast(q);
    w.center = t->position() + (g.upright ? g.center * s : q * (g.center * s));
    switch (g.kind) {
        case ColliderGeometry::Kind::Box: w.half = g.halfExtents * s; break;
        case ColliderGeometry::Kind::Sphere: w.radius = g.radius * std::max({s.x, s.y, s.z}); break;
        case ColliderGeometry::Kind::Capsule: {
            int ax = std::clamp(g.axis, 0, 2);
            // Thickness follows the larger scale across the axis, length the one along it. Height
            // 2, radius 0.5, axis 1 and scale (1, 2, 3) give radius 1.5 and halfCyl 2 - 1.5 = 0.5.
            // At scale (3, 1, 1), 1 - 1.5 is clamped to 0, so a and b coincide and a sphere
            // remains.
            float across = 0.0f;
            for (int i = 0; i < 3; ++i)
                if (i != ax) across = std::max(across, s[i]);
            w.radius = g.radius * across;
            float halfCyl = std::max(0.0f, 0.5f * g.height * s[ax] - w.radius);
            w.a = w.center - w.axes[ax] * halfCyl;
            w.b = w.center + w.axes[ax] * halfCyl;
            break;
        }
        case ColliderGeometry::Kind::Mesh:
            w.matrix = t->localToWorldMatrix();
            w.mesh = g.mesh;
            break;
    }
    return w;
}

// Projects p onto the line and clamps to the ends. A segment shorter than about 1e-6 returns a,
// which avoids dividing by nearly zero.
glm::vec3 closestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    glm::vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    if (len2 < 1e-12f) return a;
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Adds a triangle facing away from `inside`.
void addOutward(std::vector<glm::vec3>& v, std::vector<int>& idx, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                const glm::vec3& inside) {
    int base = int(v.size());
    glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
    glm::vec3 mid = (p0 + p1 + p2) / 3.0f;
    v.push_back(p0);
    // A normal pointing back towards inside means the winding is reversed, so p1 and p2 swap
    // places. Callers may therefore pass the corners in either order.
    if (glm::dot(n, mid - inside) >= 0.0f) {
        v.push_back(p1);
        v.push_back(p2);
    } else {
        v.push_back(p2);
        v.push_back(p1);
    }
    idx.push_back(base);
    idx.push_back(base + 1);
    idx.push_back(base + 2);
}

} // namespace

Bounds Collider::bounds() const {
    WorldShape w = worldShape(*this);
    Bounds out;
    switch (w.kind) {
        case ColliderGeometry::Kind::Box: {
            glm::vec3 e(0.0f);
            // Column j of axes is the box's own axis j, so each world extent sums what the three
            // half sizes contribute to it. Half sizes of 1 turned 45 degrees about Y give 0.707 +
            // 0 + 0.707 = 1.414 in X.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) e[i] += std::abs(w.axes[j][i]) * w.half[j];
            out.center = w.center;
            out.extents = e;
            break;
        }
        case ColliderGeometry::Kind::Sphere:
            out.center = w.center;
            out.extents = glm::vec3(w.radius);
            break;
        case ColliderGeometry::Kind::Capsule:
            out.SetMinMax(glm::min(w.a, w.b) - glm::vec3(w.radius), glm::max(w.a, w.b) + glm::vec3(w.radius));
            break;
        case ColliderGeometry::Kind::Mesh: {
            // Without vertices the loop below would leave lo and hi at their inverted starting
            // values, so the box goes to the transform's position.
            if (!w.mesh || w.mesh->vertices.empty()) {
                out.center = transform()->position();
                break;
            }
            glm::vec3 lo(1e30f), hi(-1e30f);
            for (const auto& v : w.mesh->vertices) {
                glm::vec3 p = glm::vec3(w.matrix * glm::vec4(v, 1.0f));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            out.SetMinMax(lo, hi);
            break;
        }
    }
    return out;
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& p) const {
    WorldShape w = worldShape(*this);
    switch (w.kind) {
        case ColliderGeometry::Kind::Box: {
            // The axes are orthonormal, so the transpose is the inverse rotation. Clamping in box
            // space leaves an inside point where it was.
            glm::vec3 local = glm::transpose(w.axes) * (p - w.center);
            local = glm::clamp(local, -w.half, w.half);
            return w.center + w.axes * local;
        }
        case ColliderGeometry::Kind::Sphere: {
            glm::vec3 d = p - w.center;
            float len = glm::length(d);
            // The comparison also catches len 0, a point at the very centre, before the division.
            return len <= w.radius ? p : w.center + d * (w.radius / len);
        }
        case ColliderGeometry::Kind::Capsule: {
            glm::vec3 q = closestOnSegment(w.a, w.b, p);
            glm::vec3 d = p - q;
            float len = glm::length(d);
            return len <= w.radius ? p : q + d * (w.radius / len);
        }
        case ColliderGeometry::Kind::Mesh: {
            Bounds b = bounds();
            return glm::clamp(p, b.min(), b.max());
        }
    }
    return p;
}

// Appends without clearing: indices start from the current size of verts, so several colliders can
// be gathered into the same two vectors.
void Collider::AppendTriangles(std::vector<glm::vec3>& verts, std::vector<int>& idx) const {
    WorldShape w = worldShape(*this);
    switch (w.kind) {
        case ColliderGeometry::Kind::Box: {
            glm::vec3 corner[8];
            for (int i = 0; i < 8; ++i) {
                glm::vec3 l((i & 1) ? w.half.x : -w.half.x, (i & 2) ? w.half.y : -w.half.y, (i & 4) ? w.half.z : -w.half.z);
                corner[i] = w.center + w.axes * l;
            }
            // Corner numbers hold the signs of x, y and z in their low bits: 5 is (+x, -y, +z).
            // Each row walks round one face, so the diagonal from its first to its third corner
            // splits it into two triangles.
            static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
            for (const auto& f : faces) {
                addOutward(verts, idx, corner[f[0]], corner[f[1]], corner[f[2]], w.center);
                addOutward(verts, idx, corner[f[0]], corner[f[2]], corner[f[3]], w.center);
            }
            break;
        }
        case ColliderGeometry::Kind::Sphere:
        case ColliderGeometry::Kind::Capsule: {
            // A coarse latitude-longitude surface: enough for walkable tops and blocking sides.
            const int seg = 12, rings = 6;
            bool capsule = w.kind == ColliderGeometry::Kind::Capsule;
            // A sphere or a collapsed capsule has no segment direction to normalize, so its own Y
            // axis serves.
            glm::vec3 axis = capsule && glm::length(w.b - w.a) > 1e-6f ? glm::normalize(w.b - w.a) : w.axes[1];
            // Crossing with Y would nearly vanish for an axis close to vertical, so X takes over
            // there.
            glm::vec3 u = std::abs(axis.y) < 0.9f ? glm::normalize(glm::cross(axis, glm::vec3(0, 1, 0)))
                                                  : glm::normalize(glm::cross(axis, glm::vec3(1, 0, 0)));
            glm::vec3 v = glm::cross(axis, u);
            glm::vec3 lo = capsule ? w.a : w.center, hi = capsule ? w.b : w.center;
            // Rings step 30 degrees of latitude from the pole at lo (ring 0) to the pole at hi
            // (ring 6); segments step 30 degrees of longitude.
            auto point = [&](int ring, int s) {
                float lat = -0.5f * 3.14159265f + 3.14159265f * float(ring) / float(rings);
                float lon = 2.0f * 3.14159265f * float(s) / float(seg);
                glm::vec3 dir = axis * std::sin(lat) + (u * std::cos(lon) + v * std::sin(lon)) * std::cos(lat);
                return (lat < 0.0f ? lo : hi) + dir * w.radius;
            };
            for (int r = 0; r < rings; ++r) {
                for (int s = 0; s < seg; ++s) {
                    glm::vec3 p00 = point(r, s), p01 = point(r, s + 1), p10 = point(r + 1, s), p11 = point(r + 1, s + 1);
                    glm::vec3 inside = closestOnSegment(lo, hi, (p00 + p11) * 0.5f);
                    // At ring 0 p00 and p01 meet in the pole, and at the last ring p10 and p11 do,
                    // so one half of such a quad has next to no area. The length tests skip halves
                    // too thin to give a usable normal.
                    if (glm::length(glm::cross(p01 - p00, p11 - p00)) > 1e-9f) addOutward(verts, idx, p00, p01, p11, inside);
                    if (glm::length(glm::cross(p11 - p00, p10 - p00)) > 1e-9f) addOutward(verts, idx, p00, p11, p10, inside);
                }
            }
            if (capsule) {
                // The cylinder between the caps (ring rings/2 is the equator of both caps).
                for (int s = 0; s < seg; ++s) {
                    float l0 = 2.0f * 3.14159265f * float(s) / float(seg), l1 = 2.0f * 3.14159265f * float(s + 1) / float(seg);
                    glm::vec3 d0 = (u * std::cos(l0) + v * std::sin(l0)) * w.radius;
                    glm::vec3 d1 = (u * std::cos(l1) + v * std::sin(l1)) * w.radius;
                    glm::vec3 mid = (lo + hi) * 0.5f;
                    addOutward(verts, idx, lo + d0, lo + d1, hi + d1, mid);
                    addOutward(verts, idx, lo + d0, hi + d1, hi + d0, mid);
                }
            }
            break;
        }
        case ColliderGeometry::Kind::Mesh: {
            if (!w.mesh) break;
            int base = int(verts.size());
            for (const auto& p : w.mesh->vertices) verts.push_back(glm::vec3(w.matrix * glm::vec4(p, 1.0f)));
            int n = int(w.mesh->vertices.size());
            // A mirroring scale turns every face inside out; keep the fronts outside.
            bool mirrored = glm::determinant(glm::mat3(w.matrix)) < 0.0f;
            // Adding to i, rather than subtracting from the unsigned size, keeps an empty list
            // from wrapping. One or two leftover indices are ignored.
            for (std::size_t i = 0; i + 2 < w.mesh->indices.size(); i += 3) {
                int a = int(w.mesh->indices[i]), b = int(w.mesh->indices[i + 1]), c = int(w.mesh->indices[i + 2]);
                if (a >= n || b >= n || c >= n) continue;
                idx.push_back(base + a);
                idx.push_back(base + (mirrored ? c : b));
                idx.push_back(base + (mirrored ? b : c));
            }
            break;
        }
    }
}

} // namespace gs
