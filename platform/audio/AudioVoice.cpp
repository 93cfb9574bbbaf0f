/*
 * Plays one main clip and a list of overlapping one-shots, each held in a Playback that either
 * owns an OpenAL source or, with source 0, is timed by a frame counter. start() chooses between
 * the two and end() gives the source back. Setters store their value and push it to sources
 * already held, while start() applies the stored values to a new source. The two kinds finish by
 * different routes: advance() ends software playbacks that run past their last frame, and
 * recycleFinished() ends those whose source has stopped.
 */
#include "platform/audio/AudioVoice.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"

namespace gs {

AudioVoice::AudioVoice() { AudioSystem::registerVoice(this); }

AudioVoice::~AudioVoice() {
    stop();
    AudioSystem::unregisterVoice(this);
}

void AudioVoice::setClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == main_.clip) return;
    // Ending first gives the source back while main_ still names the old clip, so holdsBuffer()
    // cannot pair that source with the new clip.
    end(main_);
    main_.clip = std::move(clip);
    // The main clip's own pause has just been cleared, so the voice stays paused only if a
    // one-shot is still held.
    paused_ = std::any_of(oneShots_.begin(), oneShots_.end(), [](const Playback& p) { return p.paused; });
}

void AudioVoice::play() {
    bool resumedClip = false;
    if (paused_) {
        // Must be read before unPause(), which clears main_.paused. If only one-shots were paused,
        // they resume and the clip still starts below.
        resumedClip = main_.active && main_.paused;
        unPause();
    }
    if (resumedClip || !main_.clip) return;
    // Returns the current source before start() stores a new one in the same Playback.
    end(main_);
    start(main_, loop_);
}

void AudioVoice::stop() {
    end(main_);
    for (Playback& p : oneShots_) end(p);
    oneShots_.clear();
    paused_ = false;
}

void AudioVoice::pause() {
    if (paused_) return;
    // Holds only what is playing now, so pausing a silent voice leaves paused_ false.
    auto hold = [this](Playback& p) {
        if (!playing(p)) return;
        p.paused = true;
        paused_ = true;
        if (p.source) alSourcePause(p.source);
    };
    hold(main_);
    for (Playback& p : oneShots_) hold(p);
}

void AudioVoice::unPause() {
    if (!paused_) return;
    paused_ = false;
    auto resume = [](Playback& p) {
        if (!p.paused) return;
        p.paused = false;
        if (p.source) alSourcePlay(p.source);
    };
    resume(main_);
    for (Playback& p : oneShots_) resume(p);
}

bool AudioVoice::isPlaying() const {
    if (playing(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [this](const Playback& p) { return playing(p); });
}

void AudioVoice::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) return;
    Playback p;
    p.clip = std::move(clip);
    p.volumeScale = std::max(0.f, volumeScale);
    if (start(p, false)) oneShots_.push_back(std::move(p));
}

int AudioVoice::activeOneShots() const {
    return int(std::count_if(oneShots_.begin(), oneShots_.end(), [this](const Playback& p) { return playing(p); }));
}

float AudioVoice::time() const {
    if (!main_.active || !main_.clip) return 0.f;
    if (main_.source) {
        ALfloat seconds = 0.f;
        alGetSourcef(main_.source, AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    // Software time: 22050 frames at a sample rate of 44100 give 0.5 s.
    return float(main_.position / main_.clip->sampleRate());
}

void AudioVoice::setLoop(bool loop) {
    loop_ = loop;
    if (main_.source) alSourcei(main_.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioVoice::setVolume(float volume) {
    // NaN is the one value unequal to itself; it becomes 0 here, since std::clamp would let it
    // through.
    volume_ = std::clamp(volume == volume ? volume : 0.f, 0.f, 1.f);
    applyGain(main_);
    for (const Playback& p : oneShots_) applyGain(p);
}

void AudioVoice::setPitch(float pitch) {
    pitch_ = std::clamp(pitch == pitch ? pitch : 1.f, 0.01f, 8.f);
    auto set = [this](const Playback& p) {
        if (p.source) alSourcef(p.source, AL_PITCH, pitch_);
    };
    set(main_);
    for (const Playback& p : oneShots_) set(p);
}

void AudioVoice::setSpatial(bool spatial) {
    spatial_ = spatial;
    applyAll(main_);
    for (const Playback& p : oneShots_) applyAll(p);
}

void AudioVoice::setPosition(const glm::vec3& position) {
    position_ = position;
    // A flat voice just remembers the position; setSpatial(true) sends it later through
    // applyAll().
    if (!spatial_) return;
    auto set = [this](const Playback& p) {
        if (p.source) alSource3f(p.source, AL_POSITION, position_.x, position_.y, -position_.z);
    };
    set(main_);
    for (const Playback& p : oneShots_) set(p);
}

void AudioVoice::setDistances(float minDistance, float maxDistance) {
    minDistance_ = std::max(0.f, minDistance);
    // The maximum is raised to the minimum if needed: (10, 5) is stored as 10 and 10.
    maxDistance_ = std::max(minDistance_, maxDistance);
    applyAll(main_);
    for (const Playback& p : oneShots_) applyAll(p);
}

// Returns false only for a missing or empty clip. Without an output, buffer or source it still
// returns true and leaves source at 0, which hands the timing to advance().
bool AudioVoice::start(Playback& p, bool looping) {
    if (!p.clip || p.clip->frames() == 0) return false;
    p.active = true;
    p.paused = false;
    p.position = 0;
    if (AudioSystem::mode() == AudioMode::Silent) return true;
    unsigned buffer = p.clip->alBuffer();
    if (buffer == 0) return true;
    p.source = AudioSystem::acquireSource();
    if (p.source == 0) return true;
    alSourcei(p.source, AL_BUFFER, ALint(buffer));
    alSourcei(p.source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    applyAll(p);
    alSourcePlay(p.source);
    return true;
}

bool AudioVoice::holdsBuffer(const AudioClip* clip) const {
    if (main_.source && main_.clip.get() == clip) return true;
    for (const Playback& p : oneShots_)
        if (p.source && p.clip.get() == clip) return true;
    return false;
}

// Keeps the clip, so play() can start it again. Calling it on a Playback that has already ended is
// harmless.
void AudioVoice::end(Playback& p) {
    if (p.source) AudioSystem::releaseSource(p.source);
    p.source = 0;
    p.active = false;
    p.paused = false;
    p.position = 0;
}

bool AudioVoice::playing(const Playback& p) const {
    if (!p.active || p.paused) return false;
    // Software playback counts as playing until advance() ends it; a source is asked directly, so
    // it can read as finished before recycleFinished() runs.
    if (!p.source) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(p.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AudioVoice::applyGain(const Playback& p) const {
    if (p.source) alSourcef(p.source, AL_GAIN, volume_ * p.volumeScale);
}

void AudioVoice::applyAll(const Playback& p) const {
    if (!p.source) return;
    applyGain(p);
    alSourcef(p.source, AL_PITCH, pitch_);
    alSourcef(p.source, AL_REFERENCE_DISTANCE, minDistance_);
    alSourcef(p.source, AL_MAX_DISTANCE, maxDistance_);
    alSourcef(p.source, AL_ROLLOFF_FACTOR, 1.f);
    // A flat voice sits at the origin relative to the listener, which removes both panning and
    // distance fall-off.
    alSourcei(p.source, AL_SOURCE_RELATIVE, spatial_ ? AL_FALSE : AL_TRUE);
    if (spatial_)
        alSource3f(p.source, AL_POSITION, position_.x, position_.y, -position_.z);
    else
        alSource3f(p.source, AL_POSITION, 0.f, 0.f, 0.f);
    // Stereo clips are positioned too when the voice is 3D; flat voices keep their stereo image.
    if (AudioSystem::hasSpatializeExtension()) alSourcei(p.source, AL_SOURCE_SPATIALIZE_SOFT, spatial_ ? AL_TRUE : AL_FALSE);
}

void AudioVoice::advance(Playback& p, double dt, bool looping) {
    if (!p.active || p.paused || p.source) return;
    const double frames = double(p.clip->frames());
    // Pitch scales the speed: 0.5 s at 44100 and pitch 2 moves 44100 frames.
    p.position += dt * p.clip->sampleRate() * pitch_;
    if (p.position < frames) return;
    if (looping)
        p.position = std::fmod(p.position, frames);
    else
        end(p);
}

void AudioVoice::advance(double dt) {
    advance(main_, dt, loop_);
    for (Playback& p : oneShots_) advance(p, dt, false);
    std::erase_if(oneShots_, [](const Playback& p) { return !p.active; });
    // Nothing is held any more, and a flag left set would make the next pause() return early.
    if (paused_ && !main_.paused && oneShots_.empty()) paused_ = false;
}

void AudioVoice::recycleFinished() {
    auto check = [](Playback& p) {
        if (!p.active || !p.source) return false;
        ALint state = AL_STOPPED;
        alGetSourcei(p.source, AL_SOURCE_STATE, &state);
        // A paused source reports AL_PAUSED, not AL_STOPPED, so it keeps its place.
        return state == AL_STOPPED;
    };
    if (check(main_)) end(main_);
    for (Playback& p : oneShots_)
        if (check(p)) end(p);
    std::erase_if(oneShots_, [](const Playback& p) { return !p.active; });
}

} // namespace gs
