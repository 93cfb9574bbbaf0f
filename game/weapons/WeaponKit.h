#pragma once
// What every weapon of the kit does with its model and its sound objects, written once: the
// weapons name their clips and sounds in the scene, and play them on the object's own legacy
// clip player (Animation) and sound source (AudioSource).
//
// A model without a clip player (a bare model in a test, a weapon built without animation) plays
// nothing and its clips take the length the weapon's setting gives; an object without a sound
// source is silent.

#include <string>

#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "game/weapons/grenadethrower.h"
#include "game/weapons/meleeweapon.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationState.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/render/Camera.h"

namespace weaponkit {

inline gs::Animation* clips(gs::GameObject* model) { return model ? model->GetComponent<gs::Animation>() : nullptr; }

// The named clip's state on the model, or null when the model has no such clip.
inline gs::AnimationState* clipState(gs::GameObject* model, const std::string& clip) {
    gs::Animation* a = clips(model);
    if (!a || clip.empty() || a->GetClipCount() == 0) return nullptr;
    gs::AnimationState* s = a->state(clip);
    return s && s->length() > 0.f ? s : nullptr;
}

inline void play(gs::GameObject* model, const std::string& clip, bool crossFade = false) {
    gs::Animation* a = clips(model);
    if (!a || clip.empty() || !clipState(model, clip)) return;
    if (crossFade)
        a->CrossFade(clip);
    else
        a->Play(clip);
}

// Every clip when `clip` is empty.
inline void stop(gs::GameObject* model, const std::string& clip = {}) {
    gs::Animation* a = clips(model);
    if (!a) return;
    if (clip.empty())
        a->Stop();
    else if (clipState(model, clip))
        a->Stop(clip);
}

// Any clip when `clip` is empty.
inline bool playing(gs::GameObject* model, const std::string& clip = {}) {
    gs::Animation* a = clips(model);
    if (!a) return false;
    if (clip.empty()) return a->isPlaying();
    return clipState(model, clip) && a->IsPlaying(clip);
}

// The clip's length on the model; `fallback` when the model has no such clip.
inline float length(gs::GameObject* model, const std::string& clip, float fallback) {
    gs::AnimationState* s = clipState(model, clip);
    return s ? s->length() : fallback;
}

inline void speed(gs::GameObject* model, const std::string& clip, float v) {
    if (gs::AnimationState* s = clipState(model, clip)) s->speed = v;
}

inline float speed(gs::GameObject* model, const std::string& clip) {
    gs::AnimationState* s = clipState(model, clip);
    return s ? s->speed : 1.f;
}

inline gs::AudioSource* source(gs::GameObject* obj) { return obj ? obj->GetComponent<gs::AudioSource>() : nullptr; }

// Puts the named clip on the source (a source keeps a clip it already has).
inline void setClip(gs::GameObject* obj, const std::string& clip) {
    gs::AudioSource* s = source(obj);
    if (!s) return;
    if (clip.empty()) {
        s->clip(nullptr);
        return;
    }
    if (!s->clip() || s->clip()->name() != clip) s->clip(gs::AudioClip::load(clip));
}

// The name of the clip on the source, or "".
inline std::string clipName(gs::GameObject* obj) {
    gs::AudioSource* s = source(obj);
    return s && s->clip() ? s->clip()->name() : std::string();
}

inline void playSource(gs::GameObject* obj, bool loop) {
    gs::AudioSource* s = source(obj);
    if (!s) return;
    s->loop(loop);
    if (loop && s->isPlaying()) return;
    s->Play();
}

inline void stopSource(gs::GameObject* obj) {
    if (gs::AudioSource* s = source(obj)) s->Stop();
}

inline void pauseSource(gs::GameObject* obj) {
    if (gs::AudioSource* s = source(obj)) s->Pause();
}

inline bool sourcePlaying(gs::GameObject* obj) {
    gs::AudioSource* s = source(obj);
    return s && s->isPlaying();
}

// The named clip once, over whatever the source plays.
inline void playOnce(gs::GameObject* obj, const std::string& clip, float pitch = 1.f, float volume = 1.f) {
    gs::AudioSource* s = source(obj);
    if (!s || clip.empty()) return;
    auto c = gs::AudioClip::load(clip);
    if (!c) return;
    s->pitch(pitch);
    s->PlayOneShot(c, volume);
}

// While a weapon reloads the player may neither climb nor switch weapons.
inline void holdForReload(playercontroller* controller, weaponselector* selector, bool reloading) {
    if (controller) controller->canclimb = !reloading;
    if (selector) selector->canswitch = !reloading;
}

// Throws and blows run on a host that outlives the weapon's object, so that putting the weapon
// away half-way (the torch, a ladder) cannot leave it retracted for good: the player's selector,
// which stays active, or the weapon itself when there is none.
inline gs::Behaviour* routineHost(weaponselector* selector, gs::Behaviour* self) {
    return selector && selector->isActiveAndEnabled() ? static_cast<gs::Behaviour*>(selector) : self;
}

// The weapon in hand steps aside (`retract`) while its grenade arm throws, for as long as the
// throw's clip lasts; then it may aim again and the arm is put away. The weapon is held by a
// weak reference: the routine may outlive it.
template <class Shooter>
gs::Coroutine throwGrenade(gs::Ref<Shooter> shooter, gs::Ref<gs::GameObject> thrower) {
    if (!shooter) co_return;
    shooter->retract = true;
    co_await gs::WaitForSeconds{grenadethrower::StartThrow(thrower.get())};
    if (thrower) thrower->SetActive(false);
    if (!shooter) co_return;
    shooter->retract = false;
    if constexpr (requires { shooter->canaim; }) shooter->canaim = true;
}

// The same for the melee arm's blow; a blow already under way is not started again.
template <class Shooter>
gs::Coroutine strikeMelee(gs::Ref<Shooter> shooter, gs::Ref<gs::GameObject> arm) {
    if (!shooter || !arm || arm->activeSelf()) co_return;
    shooter->retract = true;
    co_await gs::WaitForSeconds{meleeweapon::StartStrike(arm.get())};
    if (arm) arm->SetActive(false);
    if (!shooter) co_return;
    shooter->retract = false;
    shooter->canaim = true;
}

// The main camera and the weapon camera ease towards their fields of view for the pose (aimed,
// normal, running), at rate `t` (the share of the gap closed this frame).
inline void easeFieldsOfView(float mainTarget, gs::GameObject* weaponCamera, float weaponTarget, float t) {
    if (gs::Camera* c = gs::Camera::main()) c->fieldOfView = gs::Mathf::Lerp(c->fieldOfView, mainTarget, t);
    if (auto* wc = weaponCamera ? weaponCamera->GetComponent<gs::Camera>() : nullptr)
        wc->fieldOfView = gs::Mathf::Lerp(wc->fieldOfView, weaponTarget, t);
}

} // namespace weaponkit
