/*
 * Joins a scene component to its own AudioVoice: the component keeps the settings as the scene
 * gives them, and the voice does the playing. Setters clean the value, store it and pass it on to
 * the voice. Enabled sources stand in a shared list that followAll() walks once per frame, sending
 * a 3D source's position on when its transform's version changed. Play() and PlayOneShot() refresh
 * the position first and do nothing on a source that is not active and enabled.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace gs {
namespace {

// Enabled sources, for following their objects once per frame.
std::vector<AudioSource*>& enabledSources() {
    static std::vector<AudioSource*> v;
    return v;
}

// Detects NaN by its being unequal to itself; infinities pass through unchanged.
float finiteOr(float v, float fallback) { return v == v ? v : fallback; }

} // namespace

GS_REGISTER_COMPONENT(AudioSource)

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    using S = AudioSource;
    using ClipPtr = std::shared_ptr<AudioClip>;
    // The casts choose between getter and setter, which are overloads of one name.
    t.property("clip", static_cast<const ClipPtr& (S::*)() const>(&S::clip), static_cast<void (S::*)(ClipPtr)>(&S::clip))
        .property("volume", static_cast<float (S::*)() const>(&S::volume), static_cast<void (S::*)(float)>(&S::volume))
        .property("pitch", static_cast<float (S::*)() const>(&S::pitch), static_cast<void (S::*)(float)>(&S::pitch))
        .property("loop", static_cast<bool (S::*)() const>(&S::loop), static_cast<void (S::*)(bool)>(&S::loop))
        .property("mute", static_cast<bool (S::*)() const>(&S::mute), static_cast<void (S::*)(bool)>(&S::mute))
        .property("spatialBlend", static_cast<float (S::*)() const>(&S::spatialBlend),
                  static_cast<void (S::*)(float)>(&S::spatialBlend))
        .property("minDistance", static_cast<float (S::*)() const>(&S::minDistance),
                  static_cast<void (S::*)(float)>(&S::minDistance))
        .property("maxDistance", static_cast<float (S::*)() const>(&S::maxDistance),
                  static_cast<void (S::*)(float)>(&S::maxDistance))
        .field("playOnAwake", &S::playOnAwake)
        .method("Play", &S::Play)
        .method("Stop", &S::Stop)
        .method("Pause", &S::Pause)
        .method("UnPause", &S::UnPause)
        .method("isPlaying", &S::isPlayingByName)
        .method("PlayOneShot", &S::PlayOneShot);
}

// Brings the new voice in line with the default blend; no object is needed yet, as applySpatial()
// checks for one.
AudioSource::AudioSource() { applySpatial(); }

// Repeats the removal done in OnDisable(), so that followAll() cannot meet a dangling pointer if
// the source goes without being disabled.
AudioSource::~AudioSource() {
    auto& v = enabledSources();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void AudioSource::clip(std::shared_ptr<AudioClip> c) {
    clip_ = std::move(c);
    voice_.setClip(clip_);
}

void AudioSource::volume(float v) {
    volume_ = std::clamp(finiteOr(v, 0.f), 0.f, 1.f);
    applyVolume();
}

// The voice limits the value and it is read back, so pitch() reports what is really used: asking
// for 20 stores 8.
void AudioSource::pitch(float p) {
    voice_.setPitch(p);
    pitch_ = voice_.pitch();
}

void AudioSource::loop(bool l) {
    loop_ = l;
    voice_.setLoop(l);
}

void AudioSource::mute(bool m) {
    mute_ = m;
    applyVolume();
}

void AudioSource::spatialBlend(float b) {
    spatialBlend_ = std::clamp(finiteOr(b, 0.f), 0.f, 1.f);
    applySpatial();
}

// Keeps min <= max by raising the maximum: with 1 and 500, a minimum of 600 makes both 600.
// Lowering the minimum later does not bring 500 back.
void AudioSource::minDistance(float d) {
    minDistance_ = std::max(0.f, finiteOr(d, 1.f));
    maxDistance_ = std::max(maxDistance_, minDistance_);
    voice_.setDistances(minDistance_, maxDistance_);
}

void AudioSource::maxDistance(float d) {
    // The minimum wins here, so the order of calls matters: from a minimum of 1, setting max 0.5
    // and then min 0.2 leaves max at 1.
    maxDistance_ = std::max(minDistance_, finiteOr(d, 500.f));
    voice_.setDistances(minDistance_, maxDistance_);
}

// Muting sends gain 0 but leaves volume_ alone, so the clip runs on and unmuting restores the
// level.
void AudioSource::applyVolume() { voice_.setVolume(mute_ ? 0.f : volume_); }

void AudioSource::applySpatial() {
    voice_.setSpatial(spatialBlend_ >= 0.5f);
    // Forgets the last push, because a flat voice gets no positions and may hold an old one when
    // it turns 3D.
    followed_ = false;
    if (gameObject()) followTransform(true);
}

void AudioSource::followTransform(bool force) {
    if (!voice_.spatial()) return;
    Transform* t = transform();
    if (!force && followed_ && followedVersion_ == t->version()) return;
    followed_ = true;
    followedVersion_ = t->version();
    voice_.setPosition(t->position());
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return; // a source that is switched off stays silent
    // Forced, so the first samples already come from where the object is now rather than from the
    // last frame's place.
    followTransform(true);
    voice_.play();
}

void AudioSource::Stop() { voice_.stop(); }
void AudioSource::Pause() { voice_.pause(); }
void AudioSource::UnPause() { voice_.unPause(); }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!c || !isActiveAndEnabled()) return;
    followTransform(true);
    voice_.playOneShot(std::move(c), volumeScale);
}

void AudioSource::followAll() {
    for (AudioSource* s : enabledSources()) s->followTransform(false);
}

void AudioSource::OnEnable() {
    auto& v = enabledSources();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
    followTransform(true);
    // Runs on each enabling, not just the first; OnDisable() stopped the voice, so the clip starts
    // from its beginning.
    if (playOnAwake && clip_ && !gameObject()->destroyPending()) Play();
}

void AudioSource::OnDisable() {
    voice_.stop();
    auto& v = enabledSources();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void AudioSource::OnDestroy() { voice_.stop(); }

} // namespace gs
