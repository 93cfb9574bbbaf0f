// The AudioSource component on the game's frame: timing through the world's frame hook, the
// object's life switching it on and off, 3D sources and the ear following their objects, and
// clips named in scene data.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace gs {
namespace {

constexpr double kDt = 1.0 / 60.0;

// A mono clip at one constant level, so the mean of the mix shows its gain directly. 0.25 s makes
// 12000 samples.
std::shared_ptr<AudioClip> flatClip(float seconds, float level = 0.25f) {
    return AudioClip::fromSamples("flat", 48000, 1, std::vector<float>(std::size_t(seconds * 48000), level));
}

// Mean absolute sample over both channels of the last rendered frame, or 0 when nothing was
// rendered, which also avoids dividing by zero.
double mixLevel() {
    const auto& s = AudioSystem::lastRendered();
    double sum = 0;
    for (float x : s) sum += std::abs(x);
    return s.empty() ? 0.0 : sum / double(s.size());
}

void frames(int n) {
    for (int i = 0; i < n; ++i) World::get().step(kDt);
}

// Runs its tests once with a loopback mix and once silent. They move time only by stepping the
// world, so the sources advance through the installed frame hook and not through direct calls to
// AudioSystem::update.
class AudioSourceTest : public ::testing::TestWithParam<AudioMode> {
protected:
    void SetUp() override {
        World::get().reset();
        Log::setEcho(false);
        // The result is asserted for the loopback alone, since the silent mode has no device that
        // could be missing.
        bool opened = AudioSystem::open(GetParam(), 48000);
        if (GetParam() == AudioMode::Loopback) {
            ASSERT_TRUE(opened) << "OpenAL Soft's loopback device is needed";
        }
        // Volume and pose are static and would otherwise carry over from the test before.
        AudioListener::setVolume(1.f);
        AudioListener::setPose({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
        AudioModule::installFrameHook();
    }
    void TearDown() override {
        // The world is emptied while the hook and the output are still there, so the sources go
        // before what they play through.
        World::get().reset();
        AudioModule::removeFrameHook();
        AudioSystem::close();
    }

    // The object stays in the world after the test is done with the pointer, until it is destroyed
    // or the world is reset.
    AudioSource* makeSource(std::shared_ptr<AudioClip> clip, const glm::vec3& at = {}) {
        auto* g = GameObject::Create("Source");
        g->transform()->position(at);
        auto* s = g->AddComponent<AudioSource>();
        s->clip(std::move(clip));
        return s;
    }
    // Frames until the source stops playing, or -1 after `limit` seconds.
    static int framesUntilQuiet(const AudioSource& s, double limit) {
        // The state is read after each step, so the smallest answer is 1. A limit of 5 seconds
        // allows about 300 steps.
        for (int i = 1; i <= int(limit / kDt); ++i) {
            World::get().step(kDt);
            if (!s.isPlaying()) return i;
        }
        return -1;
    }
};

TEST_P(AudioSourceTest, ClipPlaysForItsLengthDividedByPitch) {
    struct Case {
        float length, pitch;
    };
    // These last 60, 30 and 60 frames: pitch 2 halves a second, and pitch 0.5 stretches half a
    // second to a full one.
    for (Case c : {Case{1.f, 1.f}, Case{1.f, 2.f}, Case{0.5f, 0.5f}}) {
        SCOPED_TRACE("length " + std::to_string(c.length) + " pitch " + std::to_string(c.pitch));
        AudioSource* s = makeSource(flatClip(c.length));
        s->pitch(c.pitch);
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        frames(1);
        if (GetParam() == AudioMode::Loopback) {
            EXPECT_GT(mixLevel(), 0.05); // heard, not only timed
        }
        // The frame stepped before listening is added back. One frame of slack allows for rounding
        // where the clip's end meets a frame boundary.
        EXPECT_NEAR(framesUntilQuiet(*s, 5.0) + 1, std::ceil(c.length / c.pitch / kDt), 1);
        // Removes the finished source so that the next case's mix can hold only its own.
        Destroy(s->gameObject());
    }
}

TEST_P(AudioSourceTest, LoopPauseAndOneShotsGoThroughToTheVoice) {
    AudioSource* s = makeSource(flatClip(0.25f));
    s->loop(true);
    s->Play();
    // Sixty frames are four passes of the 0.25 s clip, so it can still be playing only because it
    // loops.
    frames(60);
    EXPECT_TRUE(s->isPlaying());
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());

    // The source's loop flag is still on, yet the one-shot ends after its 0.5 s, 30 frames:
    // looping applies to the source's own clip only.
    s->PlayOneShot(flatClip(0.5f), 0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(framesUntilQuiet(*s, 2.0), 30, 1);
}

// Music that outlives scenes (the sound manager's) is still playing when the next scene has
// loaded and is stopped by that scene's start-up: the output gives its copy back then too, and
// the music sounds again when next played.
// Only an open output holds copies of clips, so this runs on the loopback alone.
class SceneChangeAudio : public AudioSourceTest {};
TEST_P(SceneChangeAudio, MusicStoppedAsTheNextSceneStartsIsGivenBackAndPlaysAgain) {
    AudioSource* music = makeSource(flatClip(1.f));
    music->loop(true);
    music->Play();
    frames(2);
    // Scene loading comes while the music plays, so its copy cannot be given back at this moment.
    // The release has to happen on a later frame, once the music has stopped.
    AudioModule::sceneLoaded(); // still playing: kept
    frames(1);
    music->Stop(); // what the new scene's start-up does
    frames(2);
    // The call returns how many copies it gave back. Zero means the music's copy had already gone;
    // had it been kept until now, the answer would be 1.
    EXPECT_EQ(AudioSystem::dropIdleBuffers(), 0) << "the stopped music was given back two frames after the load";
    music->Play();
    frames(2);
    EXPECT_GT(mixLevel(), 0.1) << "handed to the output again";
}
// A derived fixture is a suite of its own and needs its own instantiation; the one for
// AudioSourceTest does not cover it.
INSTANTIATE_TEST_SUITE_P(Loopback, SceneChangeAudio, ::testing::Values(AudioMode::Loopback));

TEST_P(AudioSourceTest, OnlyAnActiveEnabledSourcePlaysAndSwitchingItOffStopsIt) {
    AudioSource* s = makeSource(flatClip(2.f));
    // Set before the object is switched off and on again, because coming on is when it is read.
    s->playOnAwake = false;
    s->gameObject()->SetActive(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());

    s->gameObject()->SetActive(true);
    // This also shows that the Play made while inactive was dropped rather than kept until the
    // object came on.
    EXPECT_FALSE(s->isPlaying()) << "playOnAwake is off";
    s->Play();
    frames(2);
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());

    // The object is made active first, so the disabled component is the only thing holding the
    // source back.
    s->gameObject()->SetActive(true);
    s->enabled(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());

    // The order matters: the flag must be on before the source is enabled, since enabling is what
    // starts the clip.
    s->playOnAwake = true;
    s->enabled(true);
    EXPECT_TRUE(s->isPlaying()) << "playOnAwake starts the clip when the source comes on";
}

TEST_P(AudioSourceTest, SpatialSourceFollowsItsObjectAndTheEarFollowsTheListener) {
    AudioSource* s = makeSource(flatClip(2.f), {1, 2, 3});
    s->spatialBlend(1.f);
    s->Play();
    // No frame has run yet, so Play itself must hand the position to the voice. Later moves reach
    // it on the next frame.
    EXPECT_EQ(s->voice().position(), glm::vec3(1, 2, 3));
    s->transform()->position({-4, 0, 9});
    frames(1);
    EXPECT_EQ(s->voice().position(), glm::vec3(-4, 0, 9));

    auto* cam = GameObject::Create("Camera");
    cam->tag("MainCamera");
    cam->transform()->position({0, 1.5f, -2});
    frames(1);
    EXPECT_EQ(AudioListener::position(), glm::vec3(0, 1.5f, -2)) << "without a listener the main camera hears";
    cam->transform()->position({0, 1.5f, 4});
    frames(1);
    EXPECT_EQ(AudioListener::position(), glm::vec3(0, 1.5f, 4));

    // The camera stays in the world, so this also shows that a listener component takes precedence
    // over it.
    auto* ear = GameObject::Create("Ear");
    ear->AddComponent<AudioListener>();
    ear->transform()->position({7, 0, 0});
    // A quarter turn about Y swings forward from +Z to +X, so forward.x becomes 1, give or take
    // rounding in the rotation.
    ear->transform()->eulerAngles({0, 90, 0});
    frames(1);
    EXPECT_EQ(AudioListener::position(), glm::vec3(7, 0, 0));
    EXPECT_NEAR(AudioListener::forward().x, 1.f, 1e-5f);

    if (GetParam() != AudioMode::Loopback) return;
    // Far beyond the full-volume distance it is heard much more quietly. The mixer glides to a
    // new gain over one frame, so each position is measured on its second frame.
    s->transform()->position({7, 0, 1});
    // The ear is at (7, 0, 0), so the source is 1 unit away here and 60 units away below. Only a
    // few frames of the 2 s clip have gone by, so the drop cannot come from the clip ending.
    frames(2);
    double near = mixLevel();
    s->transform()->position({7, 0, 60});
    frames(2);
    EXPECT_LT(mixLevel(), near * 0.1);
}

// The generator names the runs after their mode, so a failure shows which one broke.
INSTANTIATE_TEST_SUITE_P(Modes, AudioSourceTest, ::testing::Values(AudioMode::Loopback, AudioMode::Silent),
                         [](const auto& info) { return info.param == AudioMode::Loopback ? "Loopback" : "Silent"; });

TEST(AudioSourceData, ClipsAreNamedInSceneDataAndAMissingOneLeavesTheFieldEmpty) {
    World::get().reset();
    Log::setEcho(false);
    auto* s = GameObject::Create("Source")->AddComponent<AudioSource>();
    // Looks the field up by its name in the type information and loads it from JSON, rather than
    // calling the setter.
    const FieldInfo* clip = s->type().findField("clip");
    ASSERT_NE(clip, nullptr);
    LoadContext ctx;
    std::string err;
    // Relies on a clip called "button" being found on the search path as it stands, since none is
    // set here.
    ASSERT_TRUE(clip->load(s, nlohmann::json("button"), ctx, err)) << err;
    ASSERT_TRUE(s->clip());
    EXPECT_EQ(s->clip()->name(), "button");
    EXPECT_GT(s->clip()->length(), 0.f);

    // A name that finds no clip still counts as loaded and clears the "button" set before. A value
    // of the wrong type, such as the number 3 below, is refused.
    EXPECT_TRUE(clip->load(s, nlohmann::json("no_such_sound"), ctx, err));
    EXPECT_FALSE(s->clip());
    EXPECT_FALSE(clip->load(s, nlohmann::json(3), ctx, err));
    World::get().reset();
}

TEST(AudioModuleMode, HeadlessAndScriptedRunsMixThroughTheLoopbackAndOthersUseTheDevice) {
    // The rows show the precedence: a headless or scripted run picks the loopback, --audio
    // overrides that wherever it stands among the arguments, and a value it does not know, "loud",
    // leaves the choice as it was without it.
    struct Case {
        bool headless;
        const char* script;
        std::vector<std::string> extra;
        AudioMode mode;
    } cases[] = {{false, "", {}, AudioMode::Device},
                 {true, "", {}, AudioMode::Loopback},
                 {false, "run.txt", {}, AudioMode::Loopback},
                 {true, "", {"--audio", "silent"}, AudioMode::Silent},
                 {false, "", {"--level", "3", "--audio", "loopback"}, AudioMode::Loopback},
                 {true, "", {"--audio", "loud"}, AudioMode::Loopback}};
    Log::setEcho(false);
    for (const Case& c : cases) {
        AppConfig config;
        config.headless = c.headless;
        config.script = c.script;
        config.extra = c.extra;
        EXPECT_EQ(AudioModule::modeFor(config), c.mode) << c.headless << " '" << c.script << "' " << c.extra.size();
    }
}

} // namespace
} // namespace gs
