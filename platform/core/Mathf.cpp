/*
 * Computes scalar, angle, vector and rotation results in small static functions that keep no
 * state; SmoothDamp alone also writes to an argument. Many build on each other: the angle
 * functions reduce to Repeat through DeltaAngle, and RotateTowards is Angle followed by Slerp.
 * Angles are degrees at the interface and become radians only around the trigonometry and glm
 * calls.
 */
#include "platform/core/Mathf.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/mat3x3.hpp>

namespace gs {

float Mathf::Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Mathf::Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Mathf::Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends would divide by zero, so they give 0.
float Mathf::InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

// Using floor rather than fmod keeps negative input in range: Repeat(-30, 360) is -30 + 360 = 330.
// The clamp catches rounding at the ends, so the result can equal length.
float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float Mathf::PingPong(float t, float length) {
    // One full cycle is up and back, hence twice the length: with t = 5 and length 3, Repeat gives
    // 5 and the result is 3 - |5 - 3| = 1.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    // The shortest signed turn: from 350 to 10, Repeat(-340, 360) gives 20; from 10 to 350 it
    // gives 340, which becomes -20. Exactly half a turn stays +180.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // Aiming at current + d instead of target takes the short way round. From 350 to 10 with
    // maxDelta 5 the aim is 370 and the result 355; the result is not wrapped.
    return MoveTowards(current, current + d, maxDelta);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    // The lower bound keeps omega finite when a caller passes 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    // The clamp below moves target closer when the gap exceeds maxSpeed * smoothTime, so the real
    // one is kept for the overshoot test.
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step has passed the real target: going from 0 to 10 with out = 10.2, both
    // sides are true and the result is pulled back to 10.
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        velocity = (out - original) / dt;
    }
    return out;
}

float Mathf::Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

bool Mathf::Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, about 0.001 near 1000. The comparison is
    // strict, so the tiny floor is what lets 0 equal 0.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::Round(float v) {
    // nearbyint follows the current rounding mode; the default mode sends halves to even.
    return std::nearbyint(v);
}
int Mathf::RoundToInt(float v) { return int(Round(v)); }
// Floor before the cast matters below zero: -1.5 gives -2, while a bare cast would give -1.
int Mathf::FloorToInt(float v) { return int(std::floor(v)); }
int Mathf::CeilToInt(float v) { return int(std::ceil(v)); }

namespace {
// Ken Perlin's reference permutation.
const int kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142, 8,   99,
    37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203, 117, 35,  11,  32,
    57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166,
    77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,
    65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212,
    207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,
    221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104,
    218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107,
    49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};
// The mask wraps any index into the table, negative ones too (-1 reads entry 255), so the noise
// repeats every 256 units on each axis.
int perm(int i) { return kPerm[i & 255]; }
// Eases 0..1 with zero slope at both ends, so neighbouring cells join without visible creases;
// fade(0.5) is 0.5.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
// The low three bits of the hash pick one of eight gradient directions, and the result is its dot
// product with the offset (x, y).
float grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}
} // namespace

float Mathf::PerlinNoise(float x, float y) {
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float xf = x - float(xi), yf = y - float(yi);
    float u = fade(xf), v = fade(yf);
    // Each corner of the cell hashes its own integer coordinates, so adjacent cells agree on the
    // corners they share. At whole coordinates the offsets and weights are 0, which makes n 0 and
    // the result 0.5.
    int aa = perm(perm(xi) + yi), ab = perm(perm(xi) + yi + 1);
    int ba = perm(perm(xi + 1) + yi), bb = perm(perm(xi + 1) + yi + 1);
    float x1 = LerpUnclamped(grad(aa, xf, yf), grad(ba, xf - 1, yf), u);
    float x2 = LerpUnclamped(grad(ab, xf, yf - 1), grad(bb, xf - 1, yf - 1), u);
    float n = LerpUnclamped(x1, x2, v); // about -1..1
    return Clamp01(0.5f + n * 0.5f);
}

glm::vec3 Vector3::Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

glm::vec3 Vector3::MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    glm::vec3 d = target - current;
    float len = glm::length(d);
    // The zero test matters when maxDistance is negative, where the first test fails and the
    // division below would be 0 / 0.
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

float Vector3::Distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }

float Vector3::Angle(const glm::vec3& from, const glm::vec3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos returns NaN; hence the clamp.
    return std::acos(Mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

glm::vec3 Vector3::ProjectOnPlane(const glm::vec3& v, const glm::vec3& n) {
    float sq = glm::dot(n, n);
    if (sq < 1e-15f) return v;
    // Dividing by the squared length means n need not be a unit vector: v = (1, 2, 0) and n = (0,
    // 2, 0) give (1, 0, 0).
    return v - n * glm::dot(v, n) / sq;
}

glm::vec3 Vector3::ClampMagnitude(const glm::vec3& v, float maxLength) {
    float len = glm::length(v);
    return len > maxLength && len > 0 ? v / len * maxLength : v;
}

glm::quat Quaternion::AngleAxis(float degrees, const glm::vec3& axis) {
    float len = glm::length(axis);
    if (len < 1e-9f) return identity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, axis / len);
}

glm::quat Quaternion::Euler(const glm::vec3& d) {
    glm::quat qx = glm::angleAxis(d.x * Mathf::Deg2Rad, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(d.y * Mathf::Deg2Rad, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(d.z * Mathf::Deg2Rad, glm::vec3(0, 0, 1));
    // Products act from right to left, and ToEuler reads its matrix entries for this same order,
    // so the two must change together.
    return qy * qx * qz;
}

namespace {
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Folds values a hair under a full turn to 0, so a tiny negative rounding error does not read
    // as nearly 360.
    if (a >= 359.9999f) a = 0.0f;
    return a;
}
} // namespace

glm::vec3 Quaternion::ToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q)); // m[col][row]
    // For the order used by Euler this entry is -sin(x).
    float r12 = m[2][1];
    float x = std::asin(Mathf::Clamp(-r12, -1.0f, 1.0f));
    float y, z;
    if (std::fabs(r12) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = ±90 the y and z turns share one axis and cannot be told apart, so the whole
        // turn goes to y and z is set to 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrap360(x * Mathf::Rad2Deg), wrap360(y * Mathf::Rad2Deg), wrap360(z * Mathf::Rad2Deg)};
}

glm::quat Quaternion::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-9f) return identity();
    glm::vec3 z = forward / len;
    glm::vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Looking straight up or down: any right vector perpendicular to forward will do.
        x = glm::cross(glm::vec3(0, 0, 1), z);
        // Reached when up and forward both lie along the Z axis, where the first substitute
        // vanishes too.
        if (glm::length(x) < 1e-6f) x = glm::vec3(1, 0, 0);
    }
    x = glm::normalize(x);
    glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat Quaternion::Lerp(const glm::quat& a, const glm::quat& b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; flipping b when the dot product is negative blends along the
    // shorter arc.
    glm::quat bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(
        glm::quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t));
}

glm::quat Quaternion::Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

float Quaternion::Angle(const glm::quat& a, const glm::quat& b) {
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Angles below about 0.16 degrees read as 0, since acos is imprecise so close to 1.
    // RotateTowards relies on this to land on its goal and to avoid dividing by 0.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

glm::quat Quaternion::RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

glm::quat Quaternion::FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 f = glm::normalize(from), t = glm::normalize(to);
    float d = glm::dot(f, t);
    if (d >= 1.0f - 1e-6f) return identity();
    // Opposite directions leave no cross product to use as an axis, so any perpendicular serves
    // for the half turn; the second choice covers from lying along X.
    if (d <= -1.0f + 1e-6f) {
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), f);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), f);
        return glm::angleAxis(Mathf::PI, glm::normalize(axis));
    }
    // Normalising (1 + cos, sin * axis) yields the half-angle quaternion without trigonometry: at
    // 90 degrees, (1, axis) becomes about (0.707, 0.707 * axis).
    return glm::normalize(glm::quat(1.0f + d, glm::cross(f, t)));
}

} // namespace gs
