#pragma once
// A small clip player for generated models until the animation subsystem takes over: samples
// one of the model's clips every frame onto its bones (by name), and calls the clip's events
// (the blow's "DamagetoPlayer") on the object as optional messages. Set `animCount` to pick a
// clip by the animator value, or `clip` by name; `cycle` steps through every clip of the model
// (the gallery). It switches off the object's Animator and stands still while the ragdoll is on.

#include <map>
#include <string>

#include "platform/core/Reflection.h"

namespace gs {
class Transform;
}

namespace gs::art {

struct ClipData;
struct ModelAsset;

class ClipPose : public Behaviour {
    GS_COMPONENT(ClipPose, gs::Behaviour)
public:
    std::string clip;
    int animCount = -1;
    float speed = 1.0f;
    float time = 0.0f;
    bool cycle = false;
    float cycleSeconds = 3.0f;

    void Start() override;
    void Update() override;
    void Play(std::string name);
    void SetAnimCount(int value);
    // Poses the bones at the current time now (tests, stills).
    void Apply();
    const ClipData* current() const { return current_; }

private:
    void bind();
    const ModelAsset* asset_ = nullptr;
    const ClipData* current_ = nullptr;
    std::map<std::string, Transform*> bones_;
    std::map<std::string, glm::vec3> bindPos_;
    std::map<std::string, glm::quat> bindRot_;
    int cycleIndex_ = 0;
    float cycleTime_ = 0.0f;
};

} // namespace gs::art
