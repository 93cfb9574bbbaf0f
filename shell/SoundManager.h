#pragma once
// The owner of the game's shared sound sources: menu music, clicks and pop-ups, the upgrade
// loop, the zombie sounds and the play-area ambience. The first manager created survives every
// scene load and is reached through `instance`; one created later (a scene that holds one loaded
// again) destroys itself at once, so the sounds never play twice.
//
// Scenes include it as {"template": "SoundManager"}; the template prepares every source with
// its clip, volume and looping. The play scene, the zombies and the player call the published
// manager through `instance`; where there is none (a scene or a test without one) they stay silent.

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Reflection.h"

class SoundManager : public gs::Behaviour {
    GS_COMPONENT(SoundManager, gs::Behaviour)
public:
    inline static gs::Ref<SoundManager> instance;
    inline static bool Is_Created = false;
    // Whether the player's sound switch is on. The switch is kept with the player's progress
    // (StaticVariables), which hands in how to read it; until then the sound is on.
    inline static bool (*soundSwitchOn)() = nullptr;

    gs::Ref<gs::AudioSource> Sound_Menu;
    gs::Ref<gs::AudioSource> Sound_Button;
    gs::Ref<gs::AudioSource> Sound_LC; // stopped with the others; the game never plays it
    gs::Ref<gs::AudioSource> Sound_Popup;
    gs::Ref<gs::AudioSource> Sound_UPG;
    gs::Ref<gs::AudioSource> Sound_ZombieBodyFall;
    gs::Ref<gs::AudioSource> Sound_Flammer; // stopped with the others; the game never plays it
    std::vector<gs::Ref<gs::AudioSource>> Sound_ZombieAttack;
    std::vector<gs::Ref<gs::AudioSource>> Sound_Hurt;
    std::vector<gs::Ref<gs::AudioSource>> Sound_Idle;
    std::vector<gs::Ref<gs::AudioSource>> Sound_PlayareaAmbience;

    void Awake() override;
    void OnDestroy() override;

    // A playing source is left alone: two clicks within the click's length are heard as one.
    void PlaySound(gs::Ref<gs::AudioSource> source);
    void StopSound(gs::Ref<gs::AudioSource> source);
    // The single sources, never the four lists.
    void StopAll();
    void PlayButtonSound();
    void PlayPopupSound();
    // One entry drawn uniformly; a drawn source that is playing starts again.
    void PlayRandomZombieHurtSound();
    void PlayRandomZombieAttackSound();
    void PlayRandomZombieIdleSound();
    void PlayRandomPlayareaAmbience();
    void PlayZombieBodyFallSound();
    // What the play scene asks for when play starts, when the first ambience must end and when
    // it leaves for the menu.
    void StopUpgradeMusicAndStartAmbience();
    void StopFirstAmbience();
    void StopAllSoundsAndPlayMenuMusic();

private:
    static void playRandom(const std::vector<gs::Ref<gs::AudioSource>>& list);
};
