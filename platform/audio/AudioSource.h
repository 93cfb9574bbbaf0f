#pragma once
// A sound source on an object: its clip, volume, pitch and looping come from the scene, and game
// code plays, stops, pauses and fires one-shots through it. 3D sources follow their object.
//
// Like every source in the game it runs on the game's frame clock through its own AudioVoice,
// so is-playing is exact in headless runs and tests. A source that is not active and enabled
// does not play; disabling or destroying it stops it. With playOnAwake the clip starts when the
// source is enabled (not on an object that is already being destroyed, such as a duplicate
// manager removing itself).
//
//   {"type": "AudioSource", "fields": {"clip": "music_menu", "volume": 0.5, "loop": true,
//                                       "playOnAwake": false}}

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/Reflection.h"

namespace gs {

class AudioSource : public Behaviour {
    GS_COMPONENT(AudioSource, Behaviour)
public:
    AudioSource();
    ~AudioSource() override;

    // Setting another clip stops the one playing.
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void clip(std::shared_ptr<AudioClip> c);
    // [0, 1]
    float volume() const { return volume_; }
    void volume(float v);
    // Speed factor: 2 plays an octave up in half the time. [0.01, 8]
    float pitch() const { return pitch_; }
    void pitch(float p);
    bool loop() const { return loop_; }
    void loop(bool l);
    bool mute() const { return mute_; }
    void mute(bool m);
    // 0 is heard flat, in the middle; 1 is placed at the object with distance fall-off. The
    // mixer has no blend between the two: below 0.5 a source is flat, from 0.5 it is 3D.
    float spatialBlend() const { return spatialBlend_; }
    void spatialBlend(float b);
    // Full volume up to minDistance, inverse-distance fall-off that stops at maxDistance.
    float minDistance() const { return minDistance_; }
    void minDistance(float d);
    float maxDistance() const { return maxDistance_; }
    void maxDistance(float d);

    bool playOnAwake = true;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return voice_.isPlaying(); }
    // `clip` once over whatever plays, at volume × volumeScale; several overlap.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.f);
    // Seconds into the clip (0 when stopped).
    float time() const { return voice_.time(); }

    const AudioVoice& voice() const { return voice_; }

    // Moves 3D sources whose objects moved. Once per frame, from the audio frame hook.
    static void followAll();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool isPlayingByName() { return isPlaying(); } // methods called by name are not const
    void applyVolume();
    void applySpatial();
    void followTransform(bool force);

    AudioVoice voice_;
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool loop_ = false;
    bool mute_ = false;
    float spatialBlend_ = 0.f;
    float minDistance_ = 1.f;
    float maxDistance_ = 500.f;
    unsigned followedVersion_ = 0;
    bool followed_ = false;
};

} // namespace gs
