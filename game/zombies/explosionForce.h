#pragma once
// An explosion effect: on creation it turns, plays a blast, pushes the bodies around it and
// sends "Damage" to everything within its radius, then removes itself.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace gs {
class AudioVoice;
} // namespace gs

class explosionForce : public gs::Behaviour {
    GS_COMPONENT(explosionForce, gs::Behaviour)
public:
    float radius = 5.0f;
    float power = 200.0f;
    float waitTime = 5.0f;
    float damage = 150.0f;
    // Blast clips by sound name; the first is never played.
    std::vector<std::string> explodeSounds;
    glm::vec3 myrotation{0.0f, 0.0f, 0.0f};

    explosionForce();
    ~explosionForce() override;
    void Awake() override;

    // Index into explodeSounds of the clip to play: never the first one.
    static int PickClipIndex(int clipCount);

    // The blast sound chosen at creation (-1: none) and its pitch.
    int playedClip() const { return playedClip_; }
    float playedPitch() const { return pitch_; }

private:
    void PlayBlastSound();
    void PushAndDamage();

    int playedClip_ = -1;
    float pitch_ = 1.0f;
    std::unique_ptr<gs::AudioVoice> voice_; // the effect's own source
};
