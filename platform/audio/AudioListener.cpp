#include "platform/audio/AudioListener.h"

#include <AL/al.h>

#include <algorithm>

#include "platform/audio/AudioSystem.h"

namespace gs {
namespace {

struct ListenerState {
    float volume = 1.f;
    glm::vec3 position{0.f};
    glm::vec3 forward{0.f, 0.f, 1.f};
    glm::vec3 up{0.f, 1.f, 0.f};
};

ListenerState& listener() {
    static ListenerState s;
    return s;
}

// OpenAL is right-handed with -Z ahead; our world is left-handed with +Z ahead.
glm::vec3 toAl(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

} // namespace

float AudioListener::volume() { return listener().volume; }

void AudioListener::setVolume(float volume) {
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
    ListenerState s = listener();
    setVolume(s.volume);
    setPose(s.position, s.forward, s.up);
}

} // namespace gs
