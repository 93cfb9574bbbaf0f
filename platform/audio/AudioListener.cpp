/*
 * Keeps one shared ear (master volume, pose and the list of enabled listeners) and mirrors it to
 * OpenAL while an output is open. setVolume() and setPose() store first and call OpenAL second, so
 * values set while silent are kept until apply() pushes them. Enabling and disabling edit the list
 * whose last entry current() returns. follow() takes that entry's transform, or else the tagged
 * camera's, and passes its pose to setPose() when it changed.
 */
#include "platform/audio/AudioListener.h"

#include <AL/al.h>

#include <algorithm>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace gs {
namespace {

struct ListenerState {
    float volume = 1.f;
    glm::vec3 position{0.f};
    glm::vec3 forward{0.f, 0.f, 1.f};
    glm::vec3 up{0.f, 1.f, 0.f};
    std::vector<AudioListener*> enabled; // in enabling order; the last one is heard
    // What the ear followed last, so that a still camera costs no OpenAL call.
    Ref<Transform> followed;
    // Compared together with the transform itself, since two different transforms can carry the
    // same number.
    unsigned followedVersion = 0;
    Ref<GameObject> mainCamera;
};

ListenerState& listener() {
    static ListenerState s;
    return s;
}

// OpenAL is right-handed with -Z ahead; our world is left-handed with +Z ahead.
glm::vec3 toAl(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

} // namespace

GS_REGISTER_COMPONENT(AudioListener)

void AudioListener::Reflect(TypeBuilder<AudioListener>&) {}

float AudioListener::volume() { return listener().volume; }

void AudioListener::setVolume(float volume) {
    // NaN is unequal to itself and becomes 0 here, because std::clamp would let it through; 1.7 is
    // stored as 1.
    listener().volume = std::clamp(volume == volume ? volume : 0.f, 0.f, 1.f);
    if (AudioSystem::mode() != AudioMode::Silent) alListenerf(AL_GAIN, listener().volume);
}

void AudioListener::setPose(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
    ListenerState& s = listener();
    s.position = position;
    s.forward = forward;
    s.up = up;
    if (AudioSystem::mode() == AudioMode::Silent) return;
    glm::vec3 p = toAl(position), f = toAl(forward), u = toAl(up);
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    const ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

glm::vec3 AudioListener::position() { return listener().position; }
glm::vec3 AudioListener::forward() { return listener().forward; }
glm::vec3 AudioListener::up() { return listener().up; }

void AudioListener::apply() {
    // A copy, since both setters write the shared state while reading these arguments.
    ListenerState s = listener();
    setVolume(s.volume);
    setPose(s.position, s.forward, s.up);
}

AudioListener* AudioListener::current() {
    const auto& e = listener().enabled;
    return e.empty() ? nullptr : e.back();
}

void AudioListener::OnEnable() {
    auto& e = listener().enabled;
    // Removing first keeps one entry per component and moves a re-enabled one to the end: with A,
    // B listed, enabling A gives B, A.
    e.erase(std::remove(e.begin(), e.end(), this), e.end());
    e.push_back(this);
}

void AudioListener::OnDisable() {
    auto& e = listener().enabled;
    e.erase(std::remove(e.begin(), e.end(), this), e.end());
}

void AudioListener::follow() {
    ListenerState& s = listener();
    Transform* ear = nullptr;
    if (AudioListener* l = current()) {
        ear = l->transform();
    } else {
        GameObject* cam = s.mainCamera.get();
        // The cached camera counts only while it is active and still tagged; otherwise the search
        // by tag runs again.
        if (cam && (!cam->activeInHierarchy() || !cam->CompareTag("MainCamera"))) cam = nullptr;
        if (!cam) {
            cam = GameObject::FindWithTag("MainCamera");
            s.mainCamera.reset(cam);
        }
        if (cam) ear = cam->transform();
    }
    // With no ear to follow, the last pose stays in force.
    if (!ear) return;
    // A pose set directly through setPose() therefore holds until the ear moves or another one
    // takes over.
    if (s.followed.get() == ear && s.followedVersion == ear->version()) return;
    s.followed.reset(ear);
    s.followedVersion = ear->version();
    setPose(ear->position(), ear->forward(), ear->up());
}

} // namespace gs
