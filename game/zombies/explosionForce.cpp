/*
 * Sets off one blast as soon as the object wakes: it turns the object, schedules its removal,
 * plays a sound and then pushes and damages what lies within radius. Awake does all of this in one
 * go, so the fields must hold their values before it runs.
 */
#include "game/zombies/explosionForce.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

GS_REGISTER_COMPONENT(explosionForce)

void explosionForce::Reflect(gs::TypeBuilder<explosionForce>& t) {
    t.field("radius", &explosionForce::radius)
        .field("power", &explosionForce::power)
        .field("waitTime", &explosionForce::waitTime)
        .field("damage", &explosionForce::damage)
        .field("explodeSounds", &explosionForce::explodeSounds)
        .field("myrotation", &explosionForce::myrotation);
}

explosionForce::explosionForce() = default;
// Defined here, where AudioVoice is a complete type, as the unique_ptr in voice_ needs that to
// delete it.
explosionForce::~explosionForce() = default;

// With four clips this gives 1, 2 or 3; -1 tells PlayBlastSound to stay silent.
int explosionForce::PickClipIndex(int clipCount) {
    // The first clip of the set is never drawn; with fewer than two there is no choice.
    return clipCount > 1 ? gs::Random::Range(1, clipCount) : -1;
}

void explosionForce::Awake() {
    transform()->eulerAngles(myrotation);
    gs::Destroy(gameObject(), waitTime);
    PlayBlastSound();
    PushAndDamage();
}

void explosionForce::PlayBlastSound() {
    playedClip_ = PickClipIndex(int(explodeSounds.size()));
    if (playedClip_ < 0) return;
    pitch_ = gs::Random::Range(0.9f, 1.0f);
    auto clip = gs::AudioClip::load(explodeSounds[playedClip_]);
    if (!clip) return;
    voice_ = std::make_unique<gs::AudioVoice>();
    voice_->setSpatial(true);
    voice_->setPosition(transform()->position());
    voice_->setPitch(pitch_);
    voice_->playOneShot(clip);
}

void explosionForce::PushAndDamage() {
    const glm::vec3 centre = transform()->position();
    // Copy handles first: a "Damage" receiver may destroy what it was sent to.
    std::vector<gs::Ref<gs::Collider>> hits;
    for (gs::Collider* c : gs::Physics::OverlapSphere(centre, radius)) hits.emplace_back(c);
    for (auto& ref : hits) {
        gs::Collider* c = ref.get();
        if (!c) continue;
        // Work is done per collider: a body with two colliders in the sphere is pushed twice and a
        // message goes up from each, while a collider without a body gets the message alone.
        if (gs::Rigidbody* rb = c->attachedRigidbody()) rb->AddExplosionForce(power, centre, radius, 3.0f);
        c->gameObject()->SendMessageUpwards("Damage", damage, false);
    }
}
