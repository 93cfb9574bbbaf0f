/*
 * Declares static helpers over floats and glm types, with every angle in degrees. Nothing is
 * remembered between calls: the stepping functions (MoveTowards, RotateTowards, SmoothDamp) take
 * the current value and return the next, so the caller feeds each result back in on the following
 * step.
 */
#pragma once
// Math helpers with the meanings game code expects.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace gs {

class Mathf {
public:
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float, not a general tolerance: 1 + Epsilon is still 1. Approximately
    // is the function for comparing computed values.
    static constexpr float Epsilon = 1.401298e-45f;

    static float Clamp(float v, float lo, float hi);
    static int Clamp(int v, int lo, int hi);
    static float Clamp01(float v);
    static float Lerp(float a, float b, float t); // t clamped to 0..1
    static float LerpUnclamped(float a, float b, float t);
    // The inverse of Lerp, clamped to 0..1: for a = 10, b = 20, v = 15 it gives 0.5. It also works
    // with a > b.
    static float InverseLerp(float a, float b, float v);
    static float LerpAngle(float a, float b, float t);
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static float DeltaAngle(float current, float target);
    // velocity is state the caller keeps between calls, one variable for each smoothed value; it
    // is read and updated on every step.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = 1e30f);
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    static float Sign(float v); // 1 for zero, as game code expects
    static bool Approximately(float a, float b);
    // Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2.
    static float Round(float v);
    static int RoundToInt(float v);
    static int FloorToInt(float v);
    static int CeilToInt(float v);
    // Smooth 2D gradient noise in 0..1, the same for the same inputs everywhere.
    static float PerlinNoise(float x, float y);
};

class Vector3 {
public:
    static glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
    static glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
    static float Distance(const glm::vec3& a, const glm::vec3& b);
    static float Angle(const glm::vec3& from, const glm::vec3& to); // degrees
    static glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& normal);
    static glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);
};

class Quaternion {
public:
    // The constructor takes w first, so this is w = 1 with no vector part.
    static glm::quat identity() { return {1.0f, 0.0f, 0.0f, 0.0f}; }
    // Degrees applied Z, then X, then Y.
    static glm::quat Euler(const glm::vec3& degrees);
    static glm::quat Euler(float x, float y, float z) { return Euler({x, y, z}); }
    // The angles may differ from those given to Euler while describing the same rotation: x = 100
    // alone comes back as (80, 180, 180).
    static glm::vec3 ToEuler(const glm::quat& q); // each in 0..360
    static glm::quat AngleAxis(float degrees, const glm::vec3& axis);
    // Turns the local +Z axis to forward; a near-zero forward gives the identity.
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
    static glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);  // normalised, t clamped
    static glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t); // t clamped
    static glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
    static float Angle(const glm::quat& a, const glm::quat& b);
    static glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
};

} // namespace gs
