#include "shell/SoundManager.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticClasses.h"
#include "platform/core/World.h"

GS_REGISTER_COMPONENT(SoundManager)

namespace {
// `get SoundManager Is_Created` and `get SoundManager instance` read the statics; a component
// type name given to `get` otherwise means its first live instance, so the statics come first.
[[maybe_unused]] const bool consoleRegistered = [] {
    gs::StaticClasses::field("SoundManager", "Is_Created", &SoundManager::Is_Created);
    gs::StaticClasses::field("SoundManager", "instance", &SoundManager::instance);
    return true;
}();
} // namespace

void SoundManager::Reflect(gs::TypeBuilder<SoundManager>& t) {
    using M = SoundManager;
    t.field("Sound_Menu", &M::Sound_Menu)
        .field("Sound_Button", &M::Sound_Button)
        .field("Sound_LC", &M::Sound_LC)
        .field("Sound_Popup", &M::Sound_Popup)
        .field("Sound_UPG", &M::Sound_UPG)
        .field("Sound_ZombieBodyFall", &M::Sound_ZombieBodyFall)
        .field("Sound_Flammer", &M::Sound_Flammer)
        .field("Sound_ZombieAttack", &M::Sound_ZombieAttack)
        .field("Sound_Hurt", &M::Sound_Hurt)
        .field("Sound_Idle", &M::Sound_Idle)
        .field("Sound_PlayareaAmbience", &M::Sound_PlayareaAmbience)
        .method("PlaySound", &M::PlaySound)
        .method("StopSound", &M::StopSound)
        .method("StopAll", &M::StopAll)
        .method("PlayButtonSound", &M::PlayButtonSound)
        .method("PlayPopupSound", &M::PlayPopupSound)
        .method("PlayRandomZombieHurtSound", &M::PlayRandomZombieHurtSound)
        .method("PlayRandomZombieAttackSound", &M::PlayRandomZombieAttackSound)
        .method("PlayRandomZombieIdleSound", &M::PlayRandomZombieIdleSound)
        .method("PlayRandomPlayareaAmbience", &M::PlayRandomPlayareaAmbience);
}

void SoundManager::Awake() {
    if (Is_Created) {
        // Coming back to a scene that holds a manager must not double every sound.
        gs::Log::info("SoundManager", "Object Destroyed");
        gs::Destroy(gameObject());
        return;
    }
    gs::DontDestroyOnLoad(gameObject());
    instance = this;
    Is_Created = true;
    gs::AudioListener::setVolume(!soundSwitchOn || soundSwitchOn() ? 1.0f : 0.0f);
}

void SoundManager::OnDestroy() {
    if (instance.get() != this) return;
    // The published manager only goes with the whole world (the end of the run, a test's reset);
    // a later world may then make a manager of its own.
    instance.reset();
    Is_Created = false;
}

void SoundManager::PlaySound(gs::Ref<gs::AudioSource> source) {
    if (source && !source->isPlaying()) source->Play();
}

void SoundManager::StopSound(gs::Ref<gs::AudioSource> source) {
    if (source) source->Stop();
}

void SoundManager::StopAll() {
    StopSound(Sound_Menu);
    StopSound(Sound_Button);
    StopSound(Sound_LC);
    StopSound(Sound_Popup);
    StopSound(Sound_UPG);
    StopSound(Sound_ZombieBodyFall);
    StopSound(Sound_Flammer);
}

void SoundManager::PlayButtonSound() { PlaySound(Sound_Button); }
void SoundManager::PlayPopupSound() { PlaySound(Sound_Popup); }

void SoundManager::playRandom(const std::vector<gs::Ref<gs::AudioSource>>& list) {
    if (list.empty()) return;
    const auto& drawn = list[std::size_t(gs::Random::Range(0, int(list.size())))];
    if (drawn) drawn->Play(); // restarts a playing source
}

void SoundManager::PlayRandomZombieHurtSound() { playRandom(Sound_Hurt); }
void SoundManager::PlayRandomZombieAttackSound() { playRandom(Sound_ZombieAttack); }
void SoundManager::PlayRandomZombieIdleSound() { playRandom(Sound_Idle); }
void SoundManager::PlayRandomPlayareaAmbience() { playRandom(Sound_PlayareaAmbience); }

void SoundManager::PlayZombieBodyFallSound() { PlaySound(Sound_ZombieBodyFall); }

void SoundManager::StopUpgradeMusicAndStartAmbience() {
    StopSound(Sound_UPG);
    PlayRandomPlayareaAmbience();
}

void SoundManager::StopFirstAmbience() {
    if (!Sound_PlayareaAmbience.empty()) StopSound(Sound_PlayareaAmbience.front());
}

void SoundManager::StopAllSoundsAndPlayMenuMusic() {
    StopAll();
    PlaySound(Sound_Menu);
}
