#pragma once
// One sound source: a clip that plays, loops, pauses and stops, plus any number of
// overlapping one-shots fired through it. The AudioSource component forwards to this class.
//
// Play() on a paused voice resumes it; on a playing one it restarts the clip; otherwise it
// starts the clip from the beginning. isPlaying() is true while the clip or any one-shot is
// audible (a paused voice is not playing). Stop() ends the clip and every one-shot.
//
// Voices are heard through OpenAL when an output is open and a source is free; otherwise they
// keep time in software so that game logic sees the same is-playing either way.

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace gs {

class AudioClip;

class AudioVoice {
public:
    AudioVoice();
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    // Assigning another clip stops the clip playing; assigning the same clip changes nothing.
    void setClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& clip() const { return main_.clip; }

    void play();
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const;
    bool isPaused() const { return paused_; }

    // Plays `clip` once on top of whatever this voice plays, at volume × volumeScale, with the
    // voice's pitch and position. Several one-shots overlap.
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.f);
    int activeOneShots() const;

    // Seconds into the clip (0 when stopped).
    float time() const;

    void setLoop(bool loop);
    bool loop() const { return loop_; }
    // Clamped to [0, 1].
    void setVolume(float volume);
    float volume() const { return volume_; }
    // Playback speed factor; 2 plays an octave up in half the time. Clamped to [0.01, 8].
    void setPitch(float pitch);
    float pitch() const { return pitch_; }

    // 3D voices are attenuated with distance from the listener (inverse distance, full volume
    // up to minDistance, no further fall-off past maxDistance) and panned; others are heard
    // at full volume in the middle.
    void setSpatial(bool spatial);
    bool spatial() const { return spatial_; }
    void setPosition(const glm::vec3& position);
    glm::vec3 position() const { return position_; }
    void setDistances(float minDistance, float maxDistance);
    float minDistance() const { return minDistance_; }
    float maxDistance() const { return maxDistance_; }

    // Called by AudioSystem.
    void advance(double dt);
    void recycleFinished();
    // Whether a source of this voice has the clip's buffer attached now.
    bool holdsBuffer(const AudioClip* clip) const;

private:
    struct Playback {
        std::shared_ptr<const AudioClip> clip;
        unsigned source = 0; // OpenAL source, 0 when timed in software
        double position = 0; // software play position in frames
        float volumeScale = 1.f;
        bool active = false; // started and not yet found ended
        bool paused = false;
    };

    bool start(Playback& p, bool looping);
    void end(Playback& p);
    bool playing(const Playback& p) const;
    void applyGain(const Playback& p) const;
    void applyAll(const Playback& p) const;
    void advance(Playback& p, double dt, bool looping);

    Playback main_;
    std::vector<Playback> oneShots_;
    bool paused_ = false;
    bool loop_ = false;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool spatial_ = false;
    glm::vec3 position_{0.f};
    float minDistance_ = 1.f;
    float maxDistance_ = 500.f;
};

} // namespace gs
