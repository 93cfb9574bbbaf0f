/*
 * Spawns, moves and removes particles on the CPU. Play starts the clock; Simulate then advances
 * the living particles and emits new ones at the set rate, while Emit adds a burst whether or not
 * the system is playing. Both go through spawn, which places each particle within the shape and
 * draws its random values from rng_. The system is listed with RenderSystem while active, and
 * registered_ keeps add and remove paired.
 */
#include "platform/render/ParticleSystem.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"

namespace gs {

GS_REGISTER_COMPONENT(ParticleSystem)

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    using P = ParticleSystem;
    t.field("duration", &P::duration)
        .field("loop", &P::loop)
        .field("playOnAwake", &P::playOnAwake)
        .field("startDelay", &P::startDelay)
        .field("startLifetime", &P::startLifetime)
        .field("startSpeed", &P::startSpeed)
        .field("startSize", &P::startSize)
        .field("startRotation", &P::startRotation)
        .field("angularVelocity", &P::angularVelocity)
        .field("startColor", &P::startColor)
        .field("startColor2", &P::startColor2)
        .field("gravityModifier", &P::gravityModifier)
        .field("drag", &P::drag)
        .field("simulationSpace", &P::simulationSpace)
        .field("maxParticles", &P::maxParticles)
        .field("emissionEnabled", &P::emissionEnabled)
        .field("emissionRate", &P::emissionRate)
        .field("shapeType", &P::shapeType)
        .field("shapeAngle", &P::shapeAngle)
        .field("shapeRadius", &P::shapeRadius)
        .field("shapeBox", &P::shapeBox)
        .field("sizeStart", &P::sizeStart)
        .field("sizeEnd", &P::sizeEnd)
        .field("colorStart", &P::colorStart)
        .field("colorEnd", &P::colorEnd)
        .field("blendMode", &P::blendMode)
        .field("texture", &P::texture)
        .field("lengthScale", &P::lengthScale)
        .method("Play", &P::Play)
        .method("Stop", &P::Stop)
        .method("Clear", &P::Clear)
        .method("Emit", &P::Emit);
}

// OnDestroy clears the flag, so this covers a system destroyed without that call.
ParticleSystem::~ParticleSystem() {
    if (registered_) RenderSystem::remove(this);
}

void ParticleSystem::Awake() {
    // Each system draws its own sequence so that one system's particles do not shift another's.
    rng_ ^= std::uint32_t(instanceId() * 2654435761u);
    if (playOnAwake) Play();
}

void ParticleSystem::OnActiveChanged(bool active) {
    if (active && !registered_) {
        RenderSystem::add(this);
        registered_ = true;
        // A system that was stopped or ran out starts afresh on reactivation; one still playing
        // carries on from its old time.
        if (playOnAwake && !playing_) Play();
    } else if (!active && registered_) {
        RenderSystem::remove(this);
        registered_ = false;
    }
}

void ParticleSystem::OnDestroy() {
    if (registered_) RenderSystem::remove(this);
    registered_ = false;
}

void ParticleSystem::Play() {
    if (!playing_) {
        time_ = 0.0f;
        emitAccumulator_ = 0.0f;
    }
    playing_ = true;
}

// Ends emission; living particles go on ageing in Simulate until their lifetime is up.
void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    if (count > 0) spawn(count);
}

// An xorshift generator: the state must not be zero, or it would stay zero for good. The low 24
// bits fit a float exactly, and both 0 and 1 can come out.
float ParticleSystem::rand01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return float(rng_ & 0xffffff) / float(0xffffff);
}

void ParticleSystem::spawn(int n) {
    // With maxParticles 100 and 95 alive, a request for 10 spawns 5.
    int room = std::max(0, maxParticles - int(particles_.size()));
    n = std::min(n, room);
    if (n <= 0) return;
    Transform* tr = transform();
    glm::mat4 m = tr->localToWorldMatrix();
    const bool world = simulationSpace == ParticleSystemSimulationSpace::World;
    for (int i = 0; i < n; ++i) {
        glm::vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
        switch (shapeType) {
            case ParticleSystemShapeType::Cone: {
                float a = rand01() * glm::two_pi<float>();
                // The square root spreads points evenly over the disc; without it they would crowd
                // the centre.
                float r = std::sqrt(rand01()) * shapeRadius;
                pos = {std::cos(a) * r, std::sin(a) * r, 0.0f};
                float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
                // Particles lean out more towards the rim: at 45 degrees, one at half the radius
                // gets an offset of 0.5, about 27 degrees. Without a radius a random k stands in.
                float k = shapeRadius > 1e-6f ? r / shapeRadius : std::sqrt(rand01());
                glm::vec2 out = glm::vec2(std::cos(a), std::sin(a)) * spread * k;
                dir = glm::normalize(glm::vec3(out, 1.0f));
                break;
            }
            case ParticleSystemShapeType::Sphere:
            case ParticleSystemShapeType::Hemisphere: {
                // An even z with an even angle covers the sphere evenly; the cube root below does
                // the same for its volume.
                float z = rand01() * 2.0f - 1.0f;
                if (shapeType == ParticleSystemShapeType::Hemisphere) z = std::abs(z);
                float a = rand01() * glm::two_pi<float>();
                float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
                dir = {s * std::cos(a), s * std::sin(a), z};
                pos = dir * (std::cbrt(rand01()) * shapeRadius);
                break;
            }
            case ParticleSystemShapeType::Box:
                pos = (glm::vec3(rand01(), rand01(), rand01()) - 0.5f) * shapeBox;
                dir = {0.0f, 0.0f, 1.0f};
                break;
            case ParticleSystemShapeType::Point: break;
        }
        Particle p;
        p.lifetime = std::max(0.01f, range(startLifetime));
        float speed = range(startSpeed);
        p.size = range(startSize);
        p.rotation = range(startRotation);
        p.angularVelocity = range(angularVelocity);
        float c = rand01();
        p.color = startColor + (startColor2 - startColor) * c;
        if (world) {
            p.position = glm::vec3(m * glm::vec4(pos, 1.0f));
            // A w of 0 leaves out the translation, and normalising removes the object's scale from
            // the speed.
            p.velocity = glm::normalize(glm::vec3(m * glm::vec4(dir, 0.0f))) * speed;
        } else {
            p.position = pos;
            p.velocity = dir * speed;
        }
        particles_.push_back(p);
    }
}

// Old particles move and expire before new ones are emitted, so the freed room can be used in the
// same step.
void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    const glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    glm::vec3 g = gravity;
    // Gravity points down in the world, so local particles need it turned into the object's space.
    if (simulationSpace == ParticleSystemSimulationSpace::Local) g = transform()->InverseTransformDirection(gravity);
    // Drag 5 with dt 0.3 would give -0.5 and reverse the motion; the clamp stops it at 0.
    float keep = std::clamp(1.0f - drag * dt, 0.0f, 1.0f);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity * keep + g * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (!playing_) return;
    time_ += dt;
    if (time_ < startDelay) return;
    if (!loop && time_ - startDelay > duration) {
        playing_ = false;
        return;
    }
    if (emissionEnabled && emissionRate > 0.0f) {
        // Fractions carry over: at 1.5 particles a step, the first step spawns 1 and the second 2.
        emitAccumulator_ += emissionRate * emissionShare * dt;
        int n = int(emitAccumulator_);
        emitAccumulator_ -= float(n);
        spawn(n);
    }
}

} // namespace gs
