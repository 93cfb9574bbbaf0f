#pragma once
// The sound output: a real device, OpenAL Soft's loopback device, or nothing at all.
//
// With the loopback device, update(dt) renders exactly dt seconds of samples, so voices start,
// end and loop on the game clock and a headless run hears (and tests measure) what a player
// would. Without any output the system runs silent: voices still advance their play position
// on the game clock, so is-playing and clip lengths drive game logic the same way.
//
// Main thread only, like every game component that plays sound.

#include <cstdint>
#include <vector>

namespace gs {

enum class AudioMode { Silent, Device, Loopback };

class AudioSystem {
public:
    // Closes any previous output (stopping every voice) and opens the one asked for. A device
    // or loopback that cannot be opened leaves the system silent and logs "no sound device"
    // once per run. Returns whether sound is actually produced.
    static bool open(AudioMode mode, int sampleRate = 48000);
    static void close();

    static AudioMode mode();
    static int sampleRate();

    // Once per game frame, with the frame's unscaled time: sound keeps playing while the game
    // is paused at time scale 0. Renders the loopback frame, advances voices tracked in
    // software and recycles the OpenAL sources of voices that ended.
    static void update(float dt);

    // Loopback only: the samples rendered by the last update (interleaved stereo floats) and
    // the total number of frames rendered since open().
    static const std::vector<float>& lastRendered();
    static std::uint64_t renderedFrames();

    // Takes back the output's copy of every clip that no voice is playing: a scene that is gone
    // leaves the menu's music and the like behind. A clip plays again as before (a clip found
    // by name is decoded from its file again). Returns how many copies went.
    static int dropIdleBuffers();
    // Plumbing for AudioVoice and AudioClip.
    static unsigned acquireSource(); // 0 when no output is open or all are in use
    static void releaseSource(unsigned source);
    static bool hasSpatializeExtension();
    static void registerBuffer(const class AudioClip* clip);
    static void unregisterBuffer(const class AudioClip* clip);
    static void registerVoice(class AudioVoice* voice);
    static void unregisterVoice(class AudioVoice* voice);
};

} // namespace gs
