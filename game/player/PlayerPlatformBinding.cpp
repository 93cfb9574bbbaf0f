// The platform side of PlayerPlatform: which subsystems serve its hooks depends on what this
// build links (GS_HAVE_PHYSICS, GS_HAVE_RENDER, GS_HAVE_UI come from the folder's build file).

#include "game/player/PlayerPlatform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

#if GS_HAVE_PHYSICS
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#endif
#if GS_HAVE_RENDER
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#endif
#if GS_HAVE_AUDIO
#include <memory>
#include <unordered_map>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/Object.h"
#endif
#if GS_HAVE_ANIM
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/Animator.h"
#endif
#if GS_HAVE_UI
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Text.h"
#endif

namespace {

#if GS_HAVE_PHYSICS
void installPhysics() {
    using namespace gs;
    // Triggers are ignored, so a ray passes through them. On a miss the default RayHit goes back
    // unchanged, and a hit without a collider counts as a miss because the object is taken from
    // the collider.
    PlayerPlatform::RaycastHook = [](const glm::vec3& o, const glm::vec3& d, float max, int mask) {
        RayHit out;
        RaycastHit hit;
        if (Physics::Raycast(o, d, hit, max, mask, QueryTriggerInteraction::Ignore) && hit.collider) {
            out.hit = true;
            out.point = hit.point;
            out.normal = hit.normal;
            out.distance = hit.distance;
            out.object = hit.collider->gameObject();
        }
        return out;
    };
    // Gives one entry for each collider in reach, not for each object: an object with two
    // colliders inside the sphere appears twice, so a caller that wants one effect per object must
    // drop the repeats.
    PlayerPlatform::OverlapSphereHook = [](const glm::vec3& c, float r, int mask) {
        std::vector<GameObject*> out;
        for (Collider* col : Physics::OverlapSphere(c, r, mask, QueryTriggerInteraction::Ignore))
            if (col) out.push_back(col->gameObject());
        return out;
    };
    // The search also climbs to the parents, so a hit on a limb or a child collider reaches the
    // body that moves the whole object. The lambdas below hold a copy of it because they outlive
    // this function.
    auto bodyOf = [](GameObject* o) -> Rigidbody* { return o ? o->GetComponentInParent<Rigidbody>() : nullptr; };
    // A kinematic body is reported as no body, since forces do not move it.
    PlayerPlatform::HasRigidbodyHook = [bodyOf](GameObject* o) {
        Rigidbody* rb = bodyOf(o);
        return rb && !rb->isKinematic();
    };
    // An impulse changes the momentum once, in full, so the caller passes the whole push and does
    // not scale it by the frame time.
    PlayerPlatform::AddForceAtPositionHook = [bodyOf](GameObject* o, const glm::vec3& f, const glm::vec3& p) {
        if (Rigidbody* rb = bodyOf(o)) rb->AddForceAtPosition(f, p, ForceMode::Impulse);
    };
    PlayerPlatform::AddExplosionForceHook = [bodyOf](GameObject* o, float power, const glm::vec3& c, float r, float up) {
        if (Rigidbody* rb = bodyOf(o)) rb->AddExplosionForce(power, c, r, up, ForceMode::Impulse);
    };
    // Looks only at the object itself, unlike the force hooks. The result is false when there is
    // no body or it is kinematic, which tells the caller that no velocity was set.
    PlayerPlatform::SetVelocityHook = [](GameObject* o, const glm::vec3& v) {
        Rigidbody* rb = o ? o->GetComponent<Rigidbody>() : nullptr;
        if (!rb || rb->isKinematic()) return false;
        rb->velocity(v);
        return true;
    };
    // The player's own controller; objects without one keep the built-in flat floor.
    static const auto builtIn = PlayerPlatform::ControllerHooks{};
    (void)builtIn;
    PlayerPlatform::Controller.isGrounded = [](GameObject* p) {
        auto* cc = p ? p->GetComponent<CharacterController>() : nullptr;
        return cc ? cc->isGrounded() : false;
    };
    PlayerPlatform::Controller.velocity = [](GameObject* p) {
        auto* cc = p ? p->GetComponent<CharacterController>() : nullptr;
        return cc ? cc->velocity() : glm::vec3(0.f);
    };
    // The vector is a displacement for this call, not a speed, so frame time must already be in
    // it. Without a controller it is added straight to the position, with no collision test.
    PlayerPlatform::Controller.move = [](GameObject* p, const glm::vec3& m) {
        if (auto* cc = p ? p->GetComponent<CharacterController>() : nullptr)
            cc->Move(m);
        else if (p)
            p->transform()->position(p->transform()->position() + m);
    };
    // Height and centre are written only when they differ, so a caller may pass the same stance
    // every frame without touching the controller.
    PlayerPlatform::Controller.shape = [](GameObject* p, float h, const glm::vec3& c) {
        if (auto* cc = p ? p->GetComponent<CharacterController>() : nullptr) {
            if (cc->height() != h) cc->height(h);
            if (cc->center() != c) cc->center(c);
        }
    };
    PlayerPlatform::Controller.colliderEnabled = [](GameObject* p, bool on) {
        if (auto* cc = p ? p->GetComponent<CharacterController>() : nullptr) cc->enabled(on);
    };
    // Finds the middle of the box around the object's solid colliders. When none qualifies it
    // returns false and leaves centre as the caller had it. The object must not be null.
    PlayerPlatform::AimPointHook = [](GameObject* o, glm::vec3& centre) {
        bool any = false;
        glm::vec3 lo{0.f}, hi{0.f};
        for (Collider* c : o->GetComponentsInChildren<Collider>()) {
            // Triggers and disabled colliders are left out, as a wide trigger zone would drag the
            // aim point away from the visible body.
            if (!c->enabled() || c->isTrigger()) continue;
            Bounds b = c->bounds();
            glm::vec3 bl = b.min(), bh = b.max();
            // The first box sets both corners. Growing from the zero start values instead would
            // pull the world origin into the box.
            if (!any) {
                lo = bl;
                hi = bh;
                any = true;
            } else {
                lo = glm::min(lo, bl);
                hi = glm::max(hi, bh);
            }
        }
        // This is the middle of the joint box, not the mean of the collider centres: boxes
        // spanning heights 0 to 2 and 2 to 3 give 1.5, where the mean of their centres would be
        // 1.75.
        if (any) centre = (lo + hi) * 0.5f;
        return any;
    };
}
#endif

#if GS_HAVE_RENDER
void installRender() {
    using namespace gs;
    // An object without a camera, or a null one, reports 60, so callers get a usable angle to
    // blend from.
    PlayerPlatform::GetFieldOfViewHook = [](GameObject* o) {
        auto* c = o ? o->GetComponent<Camera>() : nullptr;
        return c ? c->fieldOfView : 60.f;
    };
    PlayerPlatform::SetFieldOfViewHook = [](GameObject* o, float fov) {
        if (auto* c = o ? o->GetComponent<Camera>() : nullptr) c->fieldOfView = fov;
    };
    // One rate goes to each particle system found under the root, so an effect built from several
    // systems is switched as a whole. The root must not be null.
    PlayerPlatform::SetEmissionRateHook = [](GameObject* root, float rate) {
        for (ParticleSystem* p : root->GetComponentsInChildren<ParticleSystem>(true)) p->emissionRate = rate;
    };
}
#endif

#if GS_HAVE_UI
void installUi() {
    using namespace gs;
    // The text is compared first, so a label refreshed every frame with the same words is not
    // written again.
    PlayerPlatform::SetTextHook = [](GameObject* o, const std::string& text) {
        if (auto* t = o->GetComponent<Text>()) {
            if (t->text() != text) t->text(text);
        }
    };
    // Keeps the order in which the event system returns its results and drops those without an
    // object. An empty list means that no UI object was found at the point.
    PlayerPlatform::UIRaycastHook = [](float x, float y) {
        std::vector<GameObject*> out;
        for (const RaycastResult& r : EventSystem::RaycastAll({x, y}))
            if (r.gameObject) out.push_back(r.gameObject);
        return out;
    };
    // The colour is read, changed and written back as a whole, which keeps red, green and blue as
    // they were.
    PlayerPlatform::SetAlphaHook = [](GameObject* o, float a) {
        if (auto* g = o->GetComponent<Graphic>()) {
            glm::vec4 c = g->color();
            c.a = a;
            g->color(c);
        }
    };
}
#endif

#if GS_HAVE_AUDIO
// Each object named as a sound source gets a voice of its own, following the object.
struct SourceVoice {
    // Tests false once the object is gone, which is how voiceOf finds the entries to drop.
    gs::Ref<gs::GameObject> owner;
    // Held by pointer so that the voice keeps its address when the map grows.
    std::unique_ptr<gs::AudioVoice> voice;
    std::string clip;
};
// The map is keyed by instance id and built on the first call, so it does not depend on the
// start-up order of other statics.
std::unordered_map<std::uint64_t, SourceVoice>& voices() {
    static std::unordered_map<std::uint64_t, SourceVoice> v;
    return v;
}
// Finds or creates the voice of an object, which must not be null. Each call first sweeps the
// whole map, so voices of destroyed objects last until the next lookup for another object. Callers
// should use the pointer at once and not store it, since a later sweep may free it.
gs::AudioVoice* voiceOf(gs::GameObject* o) {
    auto& all = voices();
    for (auto it = all.begin(); it != all.end();) // drop the voices of objects that are gone
        it = it->second.owner ? std::next(it) : all.erase(it);
    auto& sv = all[o->instanceId()];
    if (!sv.voice) {
        sv.owner = o;
        sv.voice = std::make_unique<gs::AudioVoice>();
        sv.voice->setSpatial(false);
    }
    // The position is as recent as the last lookup made for this object.
    sv.voice->setPosition(o->transform()->position());
    return sv.voice.get();
}
void installAudio() {
    using namespace gs;
    PlayerPlatform::Audio.setClip = [](GameObject* o, const std::string& clip) {
        auto& sv = voices()[o->instanceId()];
        AudioVoice* v = voiceOf(o);
        if (sv.clip == clip) return;
        sv.clip = clip;
        v->setClip(clip.empty() ? nullptr : AudioClip::load(clip));
    };
    // A looping request leaves a voice that is already playing alone, so it can be repeated every
    // frame without restarting the sound. A request without loop calls play each time.
    PlayerPlatform::Audio.play = [](GameObject* o, bool loop) {
        AudioVoice* v = voiceOf(o);
        v->setLoop(loop);
        if (loop && v->isPlaying()) return;
        v->play();
    };
    // Like the other calls that go through voiceOf, this creates a voice when the object has none
    // yet.
    PlayerPlatform::Audio.stop = [](GameObject* o) { voiceOf(o)->stop(); };
    PlayerPlatform::Audio.pause = [](GameObject* o) { voiceOf(o)->pause(); };
    PlayerPlatform::Audio.isPlaying = [](GameObject* o) { return voiceOf(o)->isPlaying(); };
    // An empty name or a clip that does not load returns before the lookup, so no voice is created
    // for it.
    PlayerPlatform::Audio.playOneShot = [](GameObject* o, const std::string& clip, float pitch, float volume) {
        if (clip.empty()) return;
        auto c = AudioClip::load(clip);
        if (!c) return;
        AudioVoice* v = voiceOf(o);
        v->setPitch(pitch);
        v->playOneShot(c, volume);
    };
}
#endif

#if GS_HAVE_ANIM
// The calls from play to speed use the Animation component without a null test, so a caller must
// first get true from handles for the same object.
void installAnim() {
    using namespace gs;
    // Models with a clip player of their own use it; bare primitive models keep the timer.
    PlayerPlatform::Anim.handles = [](GameObject* o) {
        // A component without clips is refused as well, since it would have nothing to play.
        auto* a = o ? o->GetComponent<Animation>() : nullptr;
        return a && a->GetClipCount() > 0;
    };
    // With fade the new clip blends in over the current one; without it the change is immediate.
    PlayerPlatform::Anim.play = [](GameObject* o, const std::string& clip, bool fade) {
        auto* a = o->GetComponent<Animation>();
        if (fade)
            a->CrossFade(clip);
        else
            a->Play(clip);
    };
    // An empty name stops everything on the object, a given name only that clip. isPlaying reads
    // an empty name the same way, as a question about any clip.
    PlayerPlatform::Anim.stop = [](GameObject* o, const std::string& clip) {
        auto* a = o->GetComponent<Animation>();
        if (clip.empty())
            a->Stop();
        else
            a->Stop(clip);
    };
    PlayerPlatform::Anim.isPlaying = [](GameObject* o, const std::string& clip) {
        auto* a = o->GetComponent<Animation>();
        return clip.empty() ? a->isPlaying() : a->IsPlaying(clip);
    };
    // An unknown clip has length 0, so a wait based on it ends at once.
    PlayerPlatform::Anim.length = [](GameObject* o, const std::string& clip) {
        AnimationState* st = o->GetComponent<Animation>()->state(clip);
        return st ? st->length() : 0.f;
    };
    PlayerPlatform::Anim.setSpeed = [](GameObject* o, const std::string& clip, float sp) {
        if (AnimationState* st = o->GetComponent<Animation>()->state(clip)) st->speed = sp;
    };
    // An unknown clip reports 1, the normal playback rate.
    PlayerPlatform::Anim.speed = [](GameObject* o, const std::string& clip) {
        AnimationState* st = o->GetComponent<Animation>()->state(clip);
        return st ? st->speed : 1.f;
    };
    PlayerPlatform::AnimatorSetBoolHook = [](GameObject* o, const std::string& n, bool v) {
        if (auto* an = o->GetComponent<Animator>()) an->SetBool(n, v);
    };
    // The parameter eases towards v, with damp as the damping time and dt as the time step of this
    // call.
    PlayerPlatform::AnimatorSetFloatHook = [](GameObject* o, const std::string& n, float v, float damp, float dt) {
        if (auto* an = o->GetComponent<Animator>()) an->SetFloat(n, v, damp, dt);
    };
}
#endif

} // namespace

// Each block below assigns its own set of hooks, so their order does not matter. A subsystem left
// out of the build keeps the hooks that PlayerPlatform already has.
void PlayerPlatform::InstallPlatform() {
#if GS_HAVE_ANIM
    installAnim();
#endif
#if GS_HAVE_AUDIO
    installAudio();
#endif
#if GS_HAVE_PHYSICS
    installPhysics();
#endif
#if GS_HAVE_RENDER
    installRender();
#endif
#if GS_HAVE_UI
    installUi();
#endif
}
