#pragma once
// A keyframed motion: position, rotation and scale keys per bone (bones are named by their path
// below the animated object, "" for the object itself), a length, whether it loops, and events
// that call a method by name on the animated object when playback passes their time.
//
// Clips come from content/clips/NAME.json or are built in code and registered by name (the art
// generators do that). JSON:
//   {"length": 1.0, "loop": true,
//    "curves": [{"path": "Hips/Spine", "position": [[t, x, y, z], ...],
//                "rotation": [[t, x, y, z], ...],   // Euler degrees; [t, x, y, z, w] for a quaternion
//                "scale": [[t, x, y, z], ...]}],
//    "events": [{"time": 0.5, "function": "DamagetoPlayer", "parameter": 1}]}

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/Value.h"

namespace gs {

// Wrap modes, numbered as the big engines number them.
enum class WrapMode : int { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct VectorKey {
    float time;
    glm::vec3 value;
};
struct RotationKey {
    float time;
    glm::quat value;
};

// The turn from one rotation key to the next, worked out once: a crowd samples the same
// segments every frame, and the arc's cosine and sine are the dear part of a slerp.
struct RotationArc {
    glm::quat to{1.0f, 0.0f, 0.0f, 0.0f}; // the next key, on the near side of the sphere
    float angle = 0.0f;
    float sinAngle = 0.0f;
    bool straight = false; // so close that the keys are mixed linearly
};

struct BoneCurve {
    std::string path;
    std::vector<VectorKey> position;
    std::vector<RotationKey> rotation;
    std::vector<VectorKey> scale;
    // Per segment of `rotation`; remade at the next sample after a key changed.
    mutable std::vector<RotationArc> arcs;
    mutable bool arcsReady = false;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    Value parameter; // empty: the method takes no argument
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // Seconds; at least the last key's time unless set longer.
    float length() const { return length_; }
    void length(float seconds) { length_ = seconds; }
    bool loop() const { return loop_; }
    void loop(bool v) { loop_ = v; }
    WrapMode wrapMode() const { return loop_ ? WrapMode::Loop : WrapMode::Once; }

    const std::vector<BoneCurve>& curves() const { return curves_; }
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Building in code. Keys may come in any order.
    void AddPositionKey(const std::string& path, float time, const glm::vec3& p);
    void AddRotationKey(const std::string& path, float time, const glm::quat& q);
    void AddEulerKey(const std::string& path, float time, const glm::vec3& degrees);
    void AddScaleKey(const std::string& path, float time, const glm::vec3& s);
    void AddEvent(float time, std::string functionName, Value parameter = {});

    // Curve value at `time` (seconds, already wrapped into the clip).
    static glm::vec3 Sample(const std::vector<VectorKey>& keys, float time);
    static glm::quat Sample(const std::vector<RotationKey>& keys, float time);
    // The curve's rotation at `time`: the same value as Sample(curve.rotation, time).
    static glm::quat SampleRotation(const BoneCurve& curve, float time);

    // By name: clips registered in code first, then content/clips/NAME.json. An unknown name is
    // logged once and gives null.
    static std::shared_ptr<const AnimationClip> Find(const std::string& name);
    static void Register(std::shared_ptr<const AnimationClip> clip);
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, const std::string& name, std::string* error);
    // Forgets registered and loaded clips (tests).
    static void ClearLibrary();

private:
    BoneCurve& curve(const std::string& path);

    std::string name_;
    float length_ = 0.0f;
    bool loop_ = false;
    std::vector<BoneCurve> curves_;
    std::vector<AnimationEvent> events_;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

// Clips by name in scene data (or written out in place as a JSON object).
template <>
struct Codec<ClipPtr> {
    static constexpr ValueKind kind = ValueKind::String;
    static std::string typeName() { return "AnimationClip"; }
    static Value get(const ClipPtr& c) { return c ? c->name() : std::string("null"); }
    static bool set(ClipPtr& out, const Value& v, std::string& err);
    static bool load(ClipPtr& out, const nlohmann::json& j, const LoadContext& ctx, std::string& err);
    static bool parse(std::string_view text, Value& out, std::string&) {
        out = std::string(text);
        return true;
    }
};

} // namespace gs

GS_ENUM_NAMES(gs::WrapMode, {"Default", 0}, {"Once", 1}, {"Loop", 2}, {"PingPong", 4}, {"ClampForever", 8})
