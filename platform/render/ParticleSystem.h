#pragma once
// Billboard particles: flames, muzzle flashes, blood, sparks, smoke, explosions.
//
// Emission runs at `emissionRate` particles per second while playing and `emissionEnabled`;
// Emit(n) adds particles at once. Each particle's lifetime, speed, size and rotation are drawn
// between the two values of the matching field ([min, max]); size and colour are multiplied by
// a ramp from the *Start to the *End value over the particle's life. Additive particles add
// light (flames, flashes); Alpha particles cover (smoke, blood).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/render/Texture2D.h"

namespace gs {

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Cone, Sphere, Hemisphere, Box, Point };
enum class ParticleBlendMode { Additive, Alpha };

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f; // degrees
    float angularVelocity = 0.0f;
    glm::vec4 color{1.0f};
};

class ParticleSystem : public Component {
    GS_COMPONENT(ParticleSystem, Component)
public:
    // Share of every system's emission actually spawned (the graphics quality setting).
    inline static float emissionShare = 1.0f;
    ~ParticleSystem() override;

    // Main
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    glm::vec2 startLifetime{1.0f, 1.0f};
    glm::vec2 startSpeed{5.0f, 5.0f};
    glm::vec2 startSize{1.0f, 1.0f};
    glm::vec2 startRotation{0.0f, 0.0f};
    glm::vec2 angularVelocity{0.0f, 0.0f};
    glm::vec4 startColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 startColor2{1.0f, 1.0f, 1.0f, 1.0f}; // colours are drawn between startColor and this
    float gravityModifier = 0.0f;
    float drag = 0.0f; // fraction of velocity lost per second
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;
    // Emission
    bool emissionEnabled = true;
    float emissionRate = 10.0f; // per second
    // Shape
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float shapeAngle = 25.0f; // cone half angle, degrees
    float shapeRadius = 1.0f;
    glm::vec3 shapeBox{1.0f, 1.0f, 1.0f};
    // Over lifetime
    float sizeStart = 1.0f, sizeEnd = 1.0f;
    glm::vec4 colorStart{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 colorEnd{1.0f, 1.0f, 1.0f, 1.0f};
    // Rendering
    ParticleBlendMode blendMode = ParticleBlendMode::Additive;
    std::shared_ptr<Texture2D> texture; // null: a soft round spot
    float lengthScale = 0.0f;           // > 0: stretched along the velocity (sparks)

    void Play();
    void Stop(); // stops emitting; live particles finish their lives
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emissionEnabled; }
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }

    // Advances by dt seconds (the renderer calls it every frame for live systems).
    void Simulate(float dt);

    void Awake() override;
    void OnActiveChanged(bool active) override;
    void OnDestroy() override;

private:
    void spawn(int n);
    float rand01();
    float range(const glm::vec2& r) { return r.x + (r.y - r.x) * rand01(); }

    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0.0f;
    float emitAccumulator_ = 0.0f;
    std::uint32_t rng_ = 0x9e3779b9u;
    bool registered_ = false;
};

} // namespace gs

GS_ENUM_NAMES(gs::ParticleSystemSimulationSpace, {"Local", 0}, {"World", 1})
GS_ENUM_NAMES(gs::ParticleSystemShapeType, {"Cone", 0}, {"Sphere", 1}, {"Hemisphere", 2}, {"Box", 3}, {"Point", 4})
GS_ENUM_NAMES(gs::ParticleBlendMode, {"Additive", 0}, {"Alpha", 1})
