// Voices on the game clock: through the loopback device (what headless runs hear) and silent
// (no output at all), which must agree on is-playing so that game logic behaves the same.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/Log.h"

namespace gs {
namespace {

// The game frame that the counts below are measured in: one second is 60 updates, and at 48000 Hz
// one update is 800 sample frames.
constexpr float kDt = 1.f / 60.f;

// A clip of `seconds` holding a constant level: easy to measure after mixing and resampling.
std::shared_ptr<AudioClip> flatClip(float seconds, int rate = 44100, float level = 0.25f) {
    // The default rate of 44100 differs from the 48000 the output is opened with, so clips made
    // with it are resampled as well as mixed. 0.25 s makes 11025 samples.
    return AudioClip::fromSamples("flat", rate, 1, std::vector<float>(std::size_t(seconds * rate), level));
}

// Mean absolute level of each channel over the last rendered frame.
std::pair<double, double> levels() {
    const auto& s = AudioSystem::lastRendered();
    double l = 0, r = 0;
    // Samples are interleaved left, right. Testing i + 1 keeps the second read inside the buffer
    // even if its size were odd.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        l += std::abs(s[i]);
        r += std::abs(s[i + 1]);
    }
    std::size_t n = s.size() / 2;
    // With nothing rendered both levels are zero, rather than the result of dividing by zero.
    return n ? std::pair{l / double(n), r / double(n)} : std::pair{0.0, 0.0};
}
// The sum of both channels, so a sound that moves to one side still counts in full.
double level() {
    auto [l, r] = levels();
    return l + r;
}

void run(float seconds) {
    // Rounded, not truncated, because float division can land just under a whole number: 0.6 s
    // must be 36 frames, not 35.
    for (int i = 0, n = int(std::lround(seconds / kDt)); i < n; ++i) AudioSystem::update(kDt);
}

// Frames stepped until the voice stops playing, or -1 if it still plays after `limit` seconds.
int framesUntilQuiet(const AudioVoice& v, float limit) {
    // Steps before it looks, so a voice that ends on the first update gives 1.
    for (int i = 1; i <= int(limit / kDt); ++i) {
        AudioSystem::update(kDt);
        if (!v.isPlaying()) return i;
    }
    return -1;
}

// Each test runs in both modes with the same expected frame counts, which is how the two are held
// to the same timing. Levels are checked on the loopback alone.
class VoiceClock : public ::testing::TestWithParam<AudioMode> {
protected:
    void SetUp() override {
        bool opened = AudioSystem::open(GetParam(), 48000);
        if (GetParam() == AudioMode::Loopback) {
            ASSERT_TRUE(opened) << "OpenAL Soft's loopback device is needed";
        }
        AudioListener::setVolume(1.f);
        AudioListener::setPose({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    }
    // Voices are locals of the test bodies, so they are gone before the output closes.
    void TearDown() override { AudioSystem::close(); }
};

TEST_P(VoiceClock, ClipEndsAfterItsLengthDividedByPitch) {
    struct Case {
        float length, pitch;
    };
    // In frames these are 60, 30, 60 and 96; the last is 2 / 1.25 = 1.6 s.
    for (Case c : {Case{1.f, 1.f}, Case{1.f, 2.f}, Case{0.5f, 0.5f}, Case{2.f, 1.25f}}) {
        SCOPED_TRACE("length " + std::to_string(c.length) + " pitch " + std::to_string(c.pitch));
        AudioVoice v;
        v.setClip(flatClip(c.length));
        v.setPitch(c.pitch);
        v.play();
        EXPECT_TRUE(v.isPlaying());
        AudioSystem::update(kDt);
        if (GetParam() == AudioMode::Loopback) {
            EXPECT_GT(level(), 0.1); // heard, not just timed
        }
        // Adds the update made above for listening, which the helper did not count.
        int frames = framesUntilQuiet(v, 10.f) + 1;
        int expected = int(std::ceil(c.length / c.pitch / kDt));
        EXPECT_NEAR(frames, expected, 1);
    }
}

TEST_P(VoiceClock, LoopingNeverEndsUntilTheLoopIsCleared) {
    AudioVoice v;
    v.setClip(flatClip(0.25f));
    v.setLoop(true);
    v.play();
    // Five seconds are twenty passes of the clip.
    run(5.f);
    EXPECT_TRUE(v.isPlaying());
    v.setLoop(false);
    int frames = framesUntilQuiet(v, 1.f);
    EXPECT_GT(frames, 0);
    // Clearing the loop lets the current pass finish instead of cutting it off, so at most 15
    // frames remain, plus one for rounding.
    EXPECT_LE(frames, int(std::ceil(0.25f / kDt)) + 1);
}

TEST_P(VoiceClock, PauseHoldsThePlacePlayResumesItAndRestartsAPlayingClip) {
    AudioVoice v;
    v.setClip(flatClip(1.f));
    v.play();
    run(0.5f);
    v.pause();
    EXPECT_FALSE(v.isPlaying());
    EXPECT_TRUE(v.isPaused());
    // Longer than the whole clip: if time ran on while paused, nothing would be left to resume.
    run(2.f);
    EXPECT_FALSE(v.isPlaying());
    v.play(); // resumes: half a second is left
    EXPECT_TRUE(v.isPlaying());
    EXPECT_NEAR(framesUntilQuiet(v, 2.f), 30, 1);

    v.play();
    // 36 of the 60 frames are used up. Had the next play resumed rather than restarted, only 24
    // would be left.
    run(0.6f);
    v.play(); // restarts from the beginning: a full second again
    EXPECT_NEAR(framesUntilQuiet(v, 2.f), 60, 1);

    v.play();
    run(0.2f);
    v.pause();
    v.unPause();
    // 12 frames were played before the pause, so 48 remain; pausing and resuming with no update
    // between costs no time.
    EXPECT_NEAR(framesUntilQuiet(v, 2.f), 48, 1);
}

TEST_P(VoiceClock, StopAndAnotherClipEndPlaybackButTheSameClipDoesNot) {
    AudioVoice v;
    auto clip = flatClip(1.f);
    v.setClip(clip);
    v.play();
    run(0.1f);
    // Setting the clip that is already there changes nothing. The next call passes a different
    // object with equal samples and does stop the voice, so clips are told apart by identity and
    // not by content.
    v.setClip(clip);
    EXPECT_TRUE(v.isPlaying());
    v.setClip(flatClip(1.f));
    EXPECT_FALSE(v.isPlaying());
    // Starts both the clip and a one-shot, so that a single stop has to end the two and take the
    // time back to 0.
    v.play();
    v.playOneShot(clip);
    v.stop();
    EXPECT_FALSE(v.isPlaying());
    EXPECT_EQ(v.activeOneShots(), 0);
    EXPECT_FLOAT_EQ(v.time(), 0.f);
}

// No clip is set on the voice, so the one-shots alone keep it playing.
TEST_P(VoiceClock, OneShotsOverlapAndKeepTheVoicePlaying) {
    AudioVoice v;
    auto clip = flatClip(1.f);
    v.playOneShot(clip);
    run(0.5f);
    v.playOneShot(clip, 0.5f);
    EXPECT_EQ(v.activeOneShots(), 2);
    // 1.2 s in, the first one-shot has ended and the second is 0.7 s through its second, which
    // leaves 0.3 s, or 18 frames.
    run(0.7f);
    EXPECT_EQ(v.activeOneShots(), 1);
    EXPECT_TRUE(v.isPlaying());
    EXPECT_NEAR(framesUntilQuiet(v, 1.f), 18, 1);
}

TEST_P(VoiceClock, MasterVolumeDoesNotChangeTiming) {
    AudioVoice v;
    v.setClip(flatClip(1.f));
    // Muted from the start: a silent clip must still use up its 60 frames.
    AudioListener::setVolume(0.f);
    v.play();
    EXPECT_NEAR(framesUntilQuiet(v, 2.f), 60, 1);
    AudioListener::setVolume(1.f);
}

INSTANTIATE_TEST_SUITE_P(Modes, VoiceClock, ::testing::Values(AudioMode::Loopback, AudioMode::Silent),
                         [](const auto& info) { return info.param == AudioMode::Loopback ? "Loopback" : "Silent"; });

// For tests that measure the mix itself, which only the loopback provides. The volume is put back
// before closing because these tests change it and it is static.
class LoopbackMix : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AudioSystem::open(AudioMode::Loopback, 48000));
        AudioListener::setVolume(1.f);
        AudioListener::setPose({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    }
    void TearDown() override {
        AudioListener::setVolume(1.f);
        AudioSystem::close();
    }
};

TEST_F(LoopbackMix, RendersOneGameFrameOfSamplesPerUpdate) {
    AudioSystem::update(kDt);
    EXPECT_EQ(AudioSystem::lastRendered().size(), 2u * 800u);
    run(1.f - kDt);
    EXPECT_EQ(AudioSystem::renderedFrames(), 48000u);
    AudioSystem::update(0.001f);  // 48 frames
    AudioSystem::update(0.0001f); // 4.8: the fraction carries over
    AudioSystem::update(0.0001f);
    EXPECT_EQ(AudioSystem::renderedFrames(), 48000u + 48u + 9u);
}

TEST_F(LoopbackMix, MasterVolumeZeroSilencesEverySourceAndOneRestoresThem) {
    AudioVoice a, b;
    a.setClip(flatClip(1.f));
    a.setLoop(true);
    a.play();
    b.setSpatial(true);
    b.setPosition({2, 0, 3});
    // One source loops and the other lasts 3 s, so both are still sounding when the level is
    // measured again at the end.
    b.playOneShot(flatClip(3.f));
    run(0.1f);
    const double before = level();
    ASSERT_GT(before, 0.1);

    AudioListener::setVolume(0.f);
    AudioSystem::update(kDt); // the mixer ramps gains over a few samples
    AudioSystem::update(kDt);
    for (float s : AudioSystem::lastRendered()) ASSERT_EQ(s, 0.f);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());

    AudioListener::setVolume(1.f);
    // Two updates, since the gain ramps back up during the first and only the last one is
    // measured.
    run(2 * kDt);
    EXPECT_NEAR(level(), before, before * 0.01);
}

// At a scene change the output gives back its copy of every clip no voice plays: what plays
// keeps sounding, and the others sound as before when next played.
TEST_F(LoopbackMix, IdleClipsGiveBackTheOutputsCopyAndPlayAgainAfter) {
    AudioVoice music, shot;
    music.setClip(flatClip(1.f, 48000));
    music.setLoop(true);
    music.play();
    // 0.05 s is 3 frames, so it is well over after the 12 frames run below, while the music loops
    // on.
    shot.setClip(flatClip(0.05f, 48000));
    shot.play();
    run(0.2f); // the shot has ended
    const double musicAlone = level();
    ASSERT_GT(musicAlone, 0.1);
    // Counts one copy, the ended shot's; the music is playing and keeps its own.
    EXPECT_EQ(AudioSystem::dropIdleBuffers(), 1);
    run(kDt);
    EXPECT_NEAR(level(), musicAlone, musicAlone * 0.01) << "the music plays on";
    // Both clips have the same constant level, so the shot alone should measure what the music
    // alone did.
    music.stop();
    shot.play();
    run(kDt);
    EXPECT_NEAR(level(), musicAlone, musicAlone * 0.05) << "the shot is handed to the output again";
}

TEST_F(LoopbackMix, OverlappingOneShotsAddUp) {
    AudioVoice v;
    // One second long, so the first one-shot is still sounding at 0.4 s. Two at 0.2 add up to 0.4,
    // far enough below full scale not to clip.
    auto clip = AudioClip::fromSamples("flat", 48000, 1, std::vector<float>(48000, 0.2f));
    v.playOneShot(clip);
    run(0.2f);
    const double one = level();
    v.playOneShot(clip);
    run(0.2f);
    EXPECT_NEAR(level(), 2 * one, one * 0.02);
}

// The output starts with room for a few sounds and makes more as they start: a crowd's
// worth of sounds at once is heard whole, none dropped.
TEST_F(LoopbackMix, AHundredSoundsAtOnceAreAllHeard) {
    AudioVoice v;
    auto clip = AudioClip::fromSamples("quiet", 48000, 1, std::vector<float>(48000, 0.004f));
    v.playOneShot(clip);
    run(0.1f);
    const double one = level();
    ASSERT_GT(one, 0.0);
    for (int i = 1; i < 100; ++i) v.playOneShot(clip);
    run(0.1f);
    EXPECT_EQ(v.activeOneShots(), 100);
    EXPECT_NEAR(level(), 100 * one, one);
}

TEST_F(LoopbackMix, ThreeDimensionalVoicesFadeWithDistanceAndPanToTheirSide) {
    AudioVoice v;
    v.setClip(AudioClip::fromSamples("flat", 48000, 1, std::vector<float>(48000, 0.2f)));
    v.setLoop(true);
    v.setSpatial(true);
    v.setDistances(1.f, 100.f);

    v.setPosition({0, 0, 1});
    v.play();
    run(0.1f);
    const double near = level();
    v.setPosition({0, 0, 4});
    run(0.1f);
    EXPECT_NEAR(level(), near / 4, near * 0.02); // inverse distance past minDistance
    v.setPosition({0, 0, 400});
    run(0.1f);
    EXPECT_NEAR(level(), near / 100, near * 0.01); // no further fall-off past maxDistance

    // Left-handed world: facing +Z, +X is on the right; turned to face +X, +Z is on the left.
    struct Case {
        glm::vec3 forward, source;
        bool right;
    };
    for (Case c : {Case{{0, 0, 1}, {3, 0, 0}, true}, Case{{0, 0, 1}, {-3, 0, 0}, false}, Case{{1, 0, 0}, {0, 0, 3}, false},
                   Case{{0, 0, -1}, {3, 0, 0}, false}}) {
        AudioListener::setPose({0, 0, 0}, c.forward, {0, 1, 0});
        v.setPosition(c.source);
        run(0.1f);
        auto [l, r] = levels();
        EXPECT_EQ(r > 2 * l, c.right) << "left " << l << " right " << r;
        EXPECT_EQ(l > 2 * r, !c.right) << "left " << l << " right " << r;
    }
}

// Opens the device twice and expects a single log line between the two failures.
TEST(AudioSystemTest, AMissingDeviceRunsSilentAndSaysSoOnce) {
    bool first = AudioSystem::open(AudioMode::Device);
    bool second = AudioSystem::open(AudioMode::Device);
    // Closed before the skip, so a machine that has a device is not left with it open. The mode
    // still reads as silent after closing.
    AudioSystem::close();
    if (first || second) GTEST_SKIP() << "this machine has a sound device";
    EXPECT_EQ(Log::countContaining("no sound device"), 1u);
    EXPECT_EQ(AudioSystem::mode(), AudioMode::Silent);
}

} // namespace
} // namespace gs
