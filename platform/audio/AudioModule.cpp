/*
 * Chooses an output from the launch options, opens it and hangs a per-frame step on the world's
 * end-of-frame phase. In that step the listener and the sources move first, then AudioSystem
 * mixes, and for a short while after a scene change unused clips and buffers are swept out. The
 * file's state is the hook handle and that sweep countdown.
 */
#include "platform/audio/AudioModule.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Commands.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"

namespace gs {
namespace {

int gHook = 0;
// Frames until the output gives back what the new scene's first frames stopped (see sceneLoaded).
int gDropCountdown = 0;

const char* modeName(AudioMode m) {
    switch (m) {
        case AudioMode::Device: return "device";
        case AudioMode::Loopback: return "loopback";
        case AudioMode::Silent: break;
    }
    return "silent";
}

// "audio": the output, the master volume and the mean level of the last mixed frame, so that a
// scripted run can tell whether anything is heard.
CommandReply audioCommand(const std::vector<std::string>&) {
    // These samples exist only in loopback mode, so on a real device the level reads 0 even while
    // sound plays. Absolute values keep the wave from cancelling: 0.5 and -0.5 give 0.5, not 0.
    const auto& s = AudioSystem::lastRendered();
    double sum = 0;
    for (float x : s) sum += std::abs(x);
    const double level = s.empty() ? 0.0 : sum / double(s.size());
    char text[160];
    std::snprintf(text, sizeof text, "%s %d volume %.3g level %.6f frames %llu", modeName(AudioSystem::mode()),
                  AudioSystem::sampleRate(), double(AudioListener::volume()), level,
                  static_cast<unsigned long long>(AudioSystem::renderedFrames()));
    return CommandReply::Ok(text);
}

AudioModule gModule;
[[maybe_unused]] const bool gRegistered = [] {
    Modules::add(&gModule);
    return true;
}();

} // namespace

AudioMode AudioModule::modeFor(const AppConfig& config) {
    // Stops one short of the end because each match reads the next entry. The first valid value
    // wins; a bad one is logged and the search goes on.
    for (std::size_t i = 0; i + 1 < config.extra.size(); ++i) {
        if (config.extra[i] != "--audio") continue;
        const std::string& v = config.extra[i + 1];
        if (v == "silent") return AudioMode::Silent;
        if (v == "device") return AudioMode::Device;
        if (v == "loopback") return AudioMode::Loopback;
        Log::warning("audio", "--audio takes silent, device or loopback, not '" + v + "'");
    }
    return config.headless || !config.script.empty() ? AudioMode::Loopback : AudioMode::Device;
}

bool AudioModule::start(const AppConfig& config) {
    const AudioMode mode = modeFor(config);
    if (mode != AudioMode::Silent) AudioSystem::open(mode);
    installFrameHook();
    Commands::add("audio", audioCommand);
    // The static runs its initialiser once, so starting again after stop() adds no second
    // listener.
    static const bool listening = [] {
        SceneManager::addSceneLoadedListener([](const std::string&) { sceneLoaded(); });
        return true;
    }();
    (void)listening;
    return true; // a game without sound still plays
}

void AudioModule::stop() {
    removeFrameHook();
    AudioSystem::close();
}

void AudioModule::sceneLoaded() {
    AudioClip::unloadUnused();
    AudioSystem::dropIdleBuffers();
    // The first frame() call takes this to 1, the second to 0 and sweeps; another scene load in
    // between starts the count again.
    gDropCountdown = 2;
}

void AudioModule::frame(float unscaledDt) {
    AudioListener::follow();
    AudioSource::followAll();
    AudioSystem::update(unscaledDt);
    if (gDropCountdown > 0 && --gDropCountdown == 0) {
        AudioClip::unloadUnused();
        AudioSystem::dropIdleBuffers();
    }
}

void AudioModule::installFrameHook() {
    // A nonzero handle means the hook is in place.
    if (gHook) return;
    gHook = World::get().addHook(
        FramePhase::EndOfFrame, [](float) { frame(World::get().unscaledDeltaTime()); }, 100);
}

void AudioModule::removeFrameHook() {
    if (!gHook) return;
    World::get().removeHook(gHook);
    gHook = 0;
}

} // namespace gs
