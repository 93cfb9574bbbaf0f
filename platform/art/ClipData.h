#pragma once
// A keyframed clip as the art generators write it, before the animation subsystem turns it into
// its own clip type:
//   {"name": "Walk_Shamble", "length": 1.6, "loop": true, "animCount": 5,
//    "tracks": [{"bone": "LeftUpperLeg", "times": [0, 0.4, ...],
//                "rotations": [[x, y, z], ...],        // local rotation, Euler degrees (Z, X, Y)
//                "positions": [[x, y, z], ...]}],      // optional: offset from the bind position
//    "events": [{"time": 0.55, "function": "DamagetoPlayer"}]}
// Keys are linear in position and spherical-linear in rotation; a looping clip wraps from its
// last key back to its first over the rest of `length`. Root motion is never baked in: the
// zombie's agent moves the object.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace gs::art {

struct ClipTrack {
    std::string bone;
    std::vector<float> times;
    std::vector<glm::quat> rotations;
    std::vector<glm::vec3> positions; // empty or one per time
};

struct ClipEvent {
    float time = 0.0f;
    std::string function;
};

struct ClipData {
    std::string name;
    float length = 1.0f;
    bool loop = true;
    int animCount = -1; // the animator value that selects it, -1 for none
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;

    const ClipTrack* track(const std::string& bone) const;
    // Rotation and position offset of a bone at time t (wrapped or clamped). False when the
    // clip does not move that bone.
    bool sample(const ClipTrack& tr, float t, glm::quat& rotation, glm::vec3& offset) const;

    nlohmann::json toJson() const;
    static bool fromJson(const nlohmann::json& j, ClipData& out, std::string& error);
};

// Writing clips: keys added in time order per bone.
class ClipWriter {
public:
    ClipWriter(std::string name, float length, bool loop, int animCount = -1);
    ClipWriter& key(const std::string& bone, float t, const glm::vec3& eulerDeg);
    ClipWriter& keyPos(const std::string& bone, float t, const glm::vec3& eulerDeg, const glm::vec3& offset);
    ClipWriter& event(float t, const std::string& function);
    ClipData done();

private:
    ClipTrack& trackFor(const std::string& bone);
    ClipData clip_;
};

} // namespace gs::art
