/*
 * Owns the OpenAL device and context, a pool of sources, and lists of the living voices and of the
 * clips that have a buffer. Opening tears down whatever was there, and the mode leaves Silent only
 * once a context is current, so the other functions use the mode to tell whether OpenAL may be
 * called. Each update renders a block when in loopback, then advances the voices and lets finished
 * ones give their sources back to the pool.
 */
#include "platform/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/Log.h"

namespace gs {
namespace {

struct State {
    AudioMode mode = AudioMode::Silent;
    int rate = 48000;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    bool spatialize = false;
    // Idle sources, a subset of allSources, which lists every source generated so that close() can
    // delete them together.
    std::vector<unsigned> freeSources;
    std::vector<unsigned> allSources;
    // Neither this list nor buffered owns what it points to; voices and clips must unregister
    // before they go away.
    std::vector<AudioVoice*> voices;
    std::vector<const AudioClip*> buffered;
    std::vector<float> rendered;
    std::uint64_t renderedFrames = 0;
    // Fraction of a frame owed to the next loopback render.
    double pendingFrames = 0;
    bool toldNoDevice = false;
    bool toldNoSources = false;
};

// Never destroyed: clips cached in statics may release their buffers during exit, after any
// ordinary static would already be gone.
State& state() {
    static State* s = new State();
    return *s;
}

void noDevice(const char* why) {
    State& s = state();
    if (s.toldNoDevice) return;
    s.toldNoDevice = true;
    Log::warning("audio", "no sound device");
    Log::debug("audio", why);
}

// On failure the device may already be open; open() cleans up through releaseDevice().
bool openLoopback(State& s, int rate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        noDevice("the OpenAL library has no loopback device");
        return false;
    }
    auto openDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    s.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openDevice || !supported || !s.render) {
        noDevice("the loopback functions are missing");
        return false;
    }
    s.device = openDevice(nullptr);
    if (!s.device) {
        noDevice("the loopback device did not open");
        return false;
    }
    if (!supported(s.device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        noDevice("the loopback device cannot render stereo floats at this rate");
        return false;
    }
    // No limiter and no HRTF: rendered samples are the plain mix, which tests compare. No
    // effect sends either (see openDevice).
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,
                            rate,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            ALC_OUTPUT_LIMITER_SOFT,
                            ALC_FALSE,
                            ALC_MAX_AUXILIARY_SENDS,
                            0,
                            0};
    s.context = alcCreateContext(s.device, attrs);
    s.rate = rate;
    return s.context != nullptr;
}

bool openDevice(State& s) {
    s.device = alcOpenDevice(nullptr);
    if (!s.device) {
        noDevice("no OpenAL playback device opened");
        return false;
    }
    // The game mixes no reverb or other effect: without sends each of the library's voices is
    // a few kilobytes smaller (about 0.8 MB over the voices it makes up front).
    const ALCint attrs[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    s.context = alcCreateContext(s.device, attrs);
    if (!s.context) {
        noDevice("the OpenAL playback device refused a context");
        return false;
    }
    // The device picks its own rate, so it is read back here and the rate passed to open() does
    // not apply.
    ALCint rate = 0;
    alcGetIntegerv(s.device, ALC_FREQUENCY, 1, &rate);
    s.rate = rate > 0 ? rate : 48000;
    return true;
}

// Copes with a half-finished open. The context must stop being current before it is destroyed, and
// be destroyed before its device closes.
void releaseDevice(State& s) {
    if (s.context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
    }
    if (s.device) alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    s.render = nullptr;
}

} // namespace

bool AudioSystem::open(AudioMode mode, int sampleRate) {
    close();
    State& s = state();
    // close() returns early when already silent, so it would not have stopped these.
    for (AudioVoice* v : s.voices) v->stop(); // voices timed in software start afresh too
    s.rate = sampleRate > 0 ? sampleRate : 48000;
    if (mode == AudioMode::Silent) return false;

    bool ok = mode == AudioMode::Loopback ? openLoopback(s, s.rate) : openDevice(s);
    if (ok && !alcMakeContextCurrent(s.context)) {
        noDevice("the OpenAL context could not be made current");
        ok = false;
    }
    if (!ok) {
        releaseDevice(s);
        return false;
    }
    s.mode = mode;
    s.spatialize = alIsExtensionPresent("AL_SOFT_source_spatialize");
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // Listener state belongs to the context, so it can be pushed only now that the new one is
    // current.
    AudioListener::apply();
    return true;
}

void AudioSystem::close() {
    State& s = state();
    if (s.mode == AudioMode::Silent) return;
    // Voices stop while the mode is still set, because releaseSource() does nothing once it is
    // Silent. Sources are deleted before the buffers, since OpenAL refuses to delete a buffer
    // still attached to a source.
    for (AudioVoice* v : s.voices) v->stop();
    if (!s.allSources.empty()) alDeleteSources(ALsizei(s.allSources.size()), s.allSources.data());
    s.allSources.clear();
    s.freeSources.clear();
    // Works on a copy because dropping a buffer takes its clip off the list being walked.
    auto clips = s.buffered;
    for (const AudioClip* c : clips) c->dropAlBuffer();
    s.buffered.clear();
    releaseDevice(s);
    s.mode = AudioMode::Silent;
    s.rendered.clear();
    s.renderedFrames = 0;
    s.pendingFrames = 0;
}

AudioMode AudioSystem::mode() { return state().mode; }
int AudioSystem::sampleRate() { return state().rate; }

void AudioSystem::update(float dt) {
    State& s = state();
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(dt > 0.f)) return;
    if (s.mode == AudioMode::Loopback) {
        // Whole frames are rendered and the rest carried over, so rounding never adds up to drift.
        // At 48 kHz a dt of 0.0101 s is 484.8 frames: 484 are rendered and 0.8 kept, and the same
        // dt again makes 485.6, so 485 are rendered.
        s.pendingFrames += double(dt) * s.rate;
        // A hair of slack so that 1/60 s at 48 kHz is 800 frames despite float rounding.
        auto frames = std::size_t(std::floor(s.pendingFrames + 1e-6));
        // The slack can round up to a frame not quite owed, which would leave a tiny negative
        // remainder.
        s.pendingFrames = std::max(0.0, s.pendingFrames - double(frames));
        s.rendered.resize(frames * 2);
        if (frames > 0) s.render(s.device, s.rendered.data(), ALCsizei(frames));
        s.renderedFrames += frames;
    }
    // Walks the live list, so advance() must not create or destroy a voice: registering or
    // unregistering one would invalidate the iteration.
    for (AudioVoice* v : s.voices) v->advance(dt);
    if (s.mode != AudioMode::Silent)
        for (AudioVoice* v : s.voices) v->recycleFinished();
}

const std::vector<float>& AudioSystem::lastRendered() { return state().rendered; }
std::uint64_t AudioSystem::renderedFrames() { return state().renderedFrames; }

unsigned AudioSystem::acquireSource() {
    State& s = state();
    if (s.mode == AudioMode::Silent) return 0;
    if (!s.freeSources.empty()) {
        unsigned src = s.freeSources.back();
        s.freeSources.pop_back();
        return src;
    }
    // Clears any older error so that the check below reports only on alGenSources.
    alGetError();
    ALuint src = 0;
    alGenSources(1, &src);
    if (alGetError() != AL_NO_ERROR || src == 0) {
        if (!s.toldNoSources) {
            s.toldNoSources = true;
            Log::warning("audio", "all " + std::to_string(s.allSources.size()) +
                                      " sound voices are busy; further sounds are timed but not heard");
        }
        return 0;
    }
    s.allSources.push_back(src);
    return src;
}

// The source goes back to the pool rather than being deleted. Accepts the 0 that acquireSource()
// returns on failure.
void AudioSystem::releaseSource(unsigned source) {
    if (source == 0 || state().mode == AudioMode::Silent) return;
    ALuint src = source;
    alSourceStop(src);
    // Detaches the buffer, which could not be deleted while an idle source still held it.
    alSourcei(src, AL_BUFFER, 0);
    state().freeSources.push_back(source);
}

bool AudioSystem::hasSpatializeExtension() { return state().spatialize; }

int AudioSystem::dropIdleBuffers() {
    State& s = state();
    int n = 0;
    const auto buffered = s.buffered; // dropping a buffer takes it off the list
    for (const AudioClip* c : buffered) {
        bool held = false;
        // One voice holding the clip is enough to keep its buffer.
        for (const AudioVoice* v : s.voices) held = held || v->holdsBuffer(c);
        if (held) continue;
        c->dropAlBuffer();
        ++n;
    }
    return n;
}

void AudioSystem::registerBuffer(const AudioClip* clip) { state().buffered.push_back(clip); }

// Harmless for a clip that is not on the list.
void AudioSystem::unregisterBuffer(const AudioClip* clip) {
    auto& b = state().buffered;
    b.erase(std::remove(b.begin(), b.end(), clip), b.end());
}

void AudioSystem::registerVoice(AudioVoice* voice) { state().voices.push_back(voice); }

// Removes by address and keeps the order of the remaining voices.
void AudioSystem::unregisterVoice(AudioVoice* voice) {
    auto& v = state().voices;
    v.erase(std::remove(v.begin(), v.end(), voice), v.end());
}

} // namespace gs
