/*
 * Routes each service call to its installed hook and otherwise answers from one shared table of
 * built-in state keyed by object id. Some setters record the value as well as calling the hook, so
 * that their getters can answer from the record. The built-in clip player has no per-frame update:
 * it works out progress from the game clock whenever it is asked. Reset clears both the table and
 * the hooks, after which calls take the built-in path until hooks are installed again.
 */
#include "game/player/PlayerPlatform.h"

#include <unordered_map>

#include "game/play/HudWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace {

struct ControllerState {
    glm::vec3 velocity{0.f};
    bool grounded = false;
};

// One clip's timer. Time played is progress + (now - since) * speed, so since and progress must be
// updated together whenever the speed changes.
struct ClipState {
    std::string clip;
    double progress = 0;   // seconds of the clip played before `since`
    double since = 0;      // game time the current speed took effect
    bool playing = false;
};

// Everything the built-in versions remember, held in one struct so that Reset can drop it by a
// single assignment.
struct BuiltIn {
    std::unordered_map<std::uint64_t, ControllerState> controllers;
    std::unordered_map<std::uint64_t, float> fov;
    std::unordered_map<std::uint64_t, std::string> texts;
    std::unordered_map<std::uint64_t, float> alpha;
    std::unordered_map<std::uint64_t, std::string> clips;
    std::unordered_map<std::uint64_t, bool> sourcePlaying;
    // One entry per object, so the built-in player runs a single clip at a time on each.
    std::unordered_map<std::uint64_t, ClipState> anims;
    std::unordered_map<std::string, float> clipSpeed; // per object id + clip
    // Keyed by clip name alone: a registered length applies to that clip on every object.
    std::unordered_map<std::string, float> clipLength;
    std::unordered_map<std::uint64_t, float> emission;
};

// Built on first use, so it is ready even for a call made during static initialisation.
BuiltIn& state() {
    static BuiltIn s;
    return s;
}

// Null maps to 0, which lets the getters look up a null object and fall through to their defaults.
std::uint64_t key(gs::GameObject* o) { return o ? o->instanceId() : 0; }
// The slash keeps id and name apart: object 1 with clip "2run" gives "1/2run", object 12 with
// "run" gives "12/run".
std::string speedKey(gs::GameObject* o, const std::string& clip) { return std::to_string(key(o)) + "/" + clip; }

float builtInSpeed(gs::GameObject* o, const std::string& clip) {
    auto it = state().clipSpeed.find(speedKey(o, clip));
    return it == state().clipSpeed.end() ? 1.f : it->second;
}
float builtInLength(const std::string& clip) {
    auto it = state().clipLength.find(clip);
    return it == state().clipLength.end() ? 1.f : it->second;
}
double now() { return gs::Time::timeAsDouble(); }

// Advances the built-in clip of an object and reports whether it still plays.
bool builtInPlaying(gs::GameObject* o) {
    auto it = state().anims.find(key(o));
    if (it == state().anims.end() || !it->second.playing) return false;
    ClipState& c = it->second;
    float sp = builtInSpeed(o, c.clip);
    // With a 2 s clip at speed 2 and no earlier progress, 1 s of game time gives 2 s played, and
    // the clip ends.
    double played = c.progress + (now() - c.since) * sp;
    // Speed 0 holds the clip where it is, and it still counts as playing. The end is noticed only
    // here, so playing may stay true in the table until someone asks.
    if (sp != 0.f && played >= builtInLength(c.clip)) c.playing = false;
    return c.playing;
}

} // namespace

RayHit PlayerPlatform::Raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, int mask) {
    // Without a hook the default RayHit is returned: no hit and a null object.
    if (RaycastHook) return RaycastHook(origin, dir, maxDistance, mask);
    return {};
}
std::vector<gs::GameObject*> PlayerPlatform::OverlapSphere(const glm::vec3& c, float r, int mask) {
    if (OverlapSphereHook) return OverlapSphereHook(c, r, mask);
    return {};
}
// The hook is tested before the call because calling an empty std::function throws.
bool PlayerPlatform::HasRigidbody(gs::GameObject* obj) { return obj && HasRigidbodyHook && HasRigidbodyHook(obj); }
bool PlayerPlatform::SetVelocity(gs::GameObject* obj, const glm::vec3& v) {
    return obj && SetVelocityHook && SetVelocityHook(obj, v);
}
void PlayerPlatform::AddForceAtPosition(gs::GameObject* obj, const glm::vec3& f, const glm::vec3& p) {
    if (obj && AddForceAtPositionHook) AddForceAtPositionHook(obj, f, p);
}
void PlayerPlatform::AddExplosionForce(gs::GameObject* obj, float power, const glm::vec3& c, float r, float up) {
    if (obj && AddExplosionForceHook) AddExplosionForceHook(obj, power, c, r, up);
}

bool PlayerPlatform::ControllerGrounded(gs::GameObject* p) {
    if (Controller.isGrounded) return Controller.isGrounded(p);
    // Indexing creates an entry at need, so an object that has never moved reads as not grounded.
    return state().controllers[key(p)].grounded;
}
glm::vec3 PlayerPlatform::ControllerVelocity(gs::GameObject* p) {
    if (Controller.velocity) return Controller.velocity(p);
    return state().controllers[key(p)].velocity;
}
void PlayerPlatform::ControllerMove(gs::GameObject* p, const glm::vec3& motion) {
    if (Controller.move) return Controller.move(p, motion);
    if (!p) return;
    // A flat floor: the body slides on it and stops on it when falling.
    glm::vec3 before = p->transform()->position();
    glm::vec3 after = before + motion;
    bool grounded = false;
    // Equality counts as contact, so a body resting exactly on the floor stays grounded even with
    // no downward motion.
    if (after.y <= fallbackFloor) {
        after.y = fallbackFloor;
        grounded = true;
    }
    p->transform()->position(after);
    auto& s = state().controllers[key(p)];
    float dt = gs::Time::deltaTime();
    // Taken from the distance really covered, after the floor clamp: falling 0.5 from height 0.1
    // above floor 0 in 0.02 s gives -5, not -25. A zero frame time gives zero velocity instead of
    // a division by zero.
    s.velocity = dt > 0 ? (after - before) / dt : glm::vec3(0.f);
    s.grounded = grounded;
}
void PlayerPlatform::ControllerShape(gs::GameObject* p, float h, const glm::vec3& c) {
    if (Controller.shape) Controller.shape(p, h, c);
}
void PlayerPlatform::ControllerColliderEnabled(gs::GameObject* p, bool on) {
    if (Controller.colliderEnabled) Controller.colliderEnabled(p, on);
}

float PlayerPlatform::FieldOfView(gs::GameObject* cam) {
    // An installed getter has the last word; the stored value is used only without one, with 60
    // for a camera never set.
    if (GetFieldOfViewHook) return GetFieldOfViewHook(cam);
    auto it = state().fov.find(key(cam));
    return it == state().fov.end() ? 60.f : it->second;
}
void PlayerPlatform::FieldOfView(gs::GameObject* cam, float fov) {
    if (!cam) return;
    if (SetFieldOfViewHook) SetFieldOfViewHook(cam, fov);
    // Stored even when the setter hook ran, so a setter hook installed without a getter still
    // reads back correctly.
    state().fov[key(cam)] = fov;
}
gs::GameObject* PlayerPlatform::MainCamera() {
    // Asked several times a frame: the last answer stands while it is still true.
    static gs::Ref<gs::GameObject> cached;
    // The cached object is checked again on every call, since it may have been deactivated,
    // retagged or marked for destruction since the last one.
    if (gs::GameObject* c = cached.get())
        if (!c->destroyPending() && c->activeInHierarchy() && c->CompareTag("MainCamera")) return c;
    // Cleared before the search so that a failed search leaves no stale camera behind. The first
    // match in world order wins.
    cached.reset();
    for (gs::GameObject* o : gs::World::get().objects())
        if (!o->destroyPending() && o->activeInHierarchy() && o->CompareTag("MainCamera")) {
            cached.reset(o);
            return o;
        }
    return nullptr;
}

void PlayerPlatform::SetText(gs::GameObject* o, const std::string& text) {
    if (!o) return;
    // GetText answers from this copy and not from the widget, so text changed by another route is
    // not seen there.
    state().texts[key(o)] = text;
    if (SetTextHook)
        SetTextHook(o, text);
    else
        HudWidgets::SetText(o, text);
}
std::string PlayerPlatform::GetText(gs::GameObject* o) {
    auto it = state().texts.find(key(o));
    return it == state().texts.end() ? std::string() : it->second;
}
void PlayerPlatform::SetAlpha(gs::GameObject* o, float a) {
    if (!o) return;
    state().alpha[key(o)] = a;
    if (SetAlphaHook) {
        SetAlphaHook(o, a);
    } else {
        glm::vec4 c;
        // The current colour is read first so that only alpha changes. If no colour can be read,
        // the alpha is still remembered for GetAlpha.
        if (HudWidgets::GetColor(o, c)) {
            c.a = a;
            HudWidgets::SetColor(o, c);
        }
    }
}
float PlayerPlatform::GetAlpha(gs::GameObject* o) {
    auto it = state().alpha.find(key(o));
    return it == state().alpha.end() ? 1.f : it->second;
}
std::vector<gs::GameObject*> PlayerPlatform::UIRaycast(float x, float y) {
    if (UIRaycastHook) return UIRaycastHook(x, y);
    return {};
}

void PlayerPlatform::SetClip(gs::GameObject* src, const std::string& clip) {
    if (!src) return;
    auto& c = state().clips[key(src)];
    // Compared before the assignment below: a different clip marks the source as not playing,
    // while setting the same clip again leaves playback alone.
    if (c != clip) state().sourcePlaying[key(src)] = false;
    c = clip;
    if (Audio.setClip) Audio.setClip(src, clip);
}
std::string PlayerPlatform::Clip(gs::GameObject* src) {
    auto it = state().clips.find(key(src));
    return it == state().clips.end() ? std::string() : it->second;
}
void PlayerPlatform::Play(gs::GameObject* src, bool loop) {
    if (!src) return;
    state().sourcePlaying[key(src)] = true;
    if (Audio.play) Audio.play(src, loop);
}
void PlayerPlatform::Stop(gs::GameObject* src) {
    if (!src) return;
    state().sourcePlaying[key(src)] = false;
    if (Audio.stop) Audio.stop(src);
}
void PlayerPlatform::Pause(gs::GameObject* src) {
    if (!src) return;
    state().sourcePlaying[key(src)] = false;
    if (Audio.pause) Audio.pause(src);
}
bool PlayerPlatform::IsPlaying(gs::GameObject* src) {
    if (!src) return false;
    // The hook's answer replaces the flag. Without it, a source counts as playing from Play until
    // Stop, Pause or a change of clip.
    if (Audio.isPlaying) return Audio.isPlaying(src);
    return state().sourcePlaying[key(src)];
}
void PlayerPlatform::PlayOneShot(gs::GameObject* src, const std::string& clip, float pitch, float volume) {
    if (src && Audio.playOneShot) Audio.playOneShot(src, clip, pitch, volume);
}

namespace {
// With no handles hook, every object belongs to the installed hooks. Callers also test the
// specific hook they need, so a missing one falls back to the built-in timer.
bool served(gs::GameObject* o) { return !PlayerPlatform::Anim.handles || PlayerPlatform::Anim.handles(o); }
} // namespace

void PlayerPlatform::AnimPlay(gs::GameObject* o, const std::string& clip, bool crossFade) {
    // An empty name is refused because AnimStop and AnimIsPlaying take it to mean whichever clip
    // is current.
    if (!o || clip.empty()) return;
    if (Anim.play && served(o)) return Anim.play(o, clip, crossFade);
    // Replaces the object's previous clip and restarts from zero, even for the same clip. The
    // speed is stored separately, so one set earlier still applies; crossFade has no effect here.
    state().anims[key(o)] = ClipState{clip, 0.0, now(), true};
}
void PlayerPlatform::AnimStop(gs::GameObject* o, const std::string& clip) {
    if (!o) return;
    if (Anim.stop && served(o)) return Anim.stop(o, clip);
    auto it = state().anims.find(key(o));
    // Naming a clip other than the current one stops nothing.
    if (it != state().anims.end() && (clip.empty() || it->second.clip == clip)) it->second.playing = false;
}
bool PlayerPlatform::AnimIsPlaying(gs::GameObject* o, const std::string& clip) {
    if (!o) return false;
    if (Anim.isPlaying && served(o)) return Anim.isPlaying(o, clip);
    // Checked first because it updates the timer, and because a true result proves the entry
    // exists for the lookup below.
    if (!builtInPlaying(o)) return false;
    return clip.empty() || state().anims[key(o)].clip == clip;
}
float PlayerPlatform::AnimLength(gs::GameObject* o, const std::string& clip) {
    if (Anim.length && served(o)) return Anim.length(o, clip);
    return builtInLength(clip);
}
void PlayerPlatform::AnimSetSpeed(gs::GameObject* o, const std::string& clip, float sp) {
    if (!o) return;
    if (Anim.setSpeed && served(o)) return Anim.setSpeed(o, clip, sp);
    auto it = state().anims.find(key(o));
    // Time is banked only for the clip now running. The builtInPlaying call first retires a clip
    // that has already ended at the old speed.
    if (it != state().anims.end() && it->second.clip == clip && builtInPlaying(o)) {
        // Must come before the new speed is stored, or time already played would be counted at the
        // new rate. A 2 s clip set from speed 1 to 2 after 0.5 s banks 0.5 and ends 0.75 s later.
        it->second.progress += (now() - it->second.since) * builtInSpeed(o, clip);
        it->second.since = now();
    }
    // Stored even when the clip is not playing, so a speed may be set before AnimPlay.
    state().clipSpeed[speedKey(o, clip)] = sp;
}
float PlayerPlatform::AnimSpeed(gs::GameObject* o, const std::string& clip) {
    if (Anim.speed && served(o)) return Anim.speed(o, clip);
    return builtInSpeed(o, clip);
}
void PlayerPlatform::RegisterClipLength(const std::string& clip, float seconds) {
    state().clipLength[clip] = seconds;
}

void PlayerPlatform::AnimatorSetBool(gs::GameObject* o, const std::string& n, bool v) {
    // There is no built-in animator: without a hook the value is dropped.
    if (o && AnimatorSetBoolHook) AnimatorSetBoolHook(o, n, v);
}
void PlayerPlatform::AnimatorSetFloat(gs::GameObject* o, const std::string& n, float v, float damp, float dt) {
    if (o && AnimatorSetFloatHook) AnimatorSetFloatHook(o, n, v, damp, dt);
}

void PlayerPlatform::SetEmissionRate(gs::GameObject* root, float rate) {
    if (!root) return;
    // Recorded before the hook is called and whether or not there is one; EmissionRate reads only
    // this record.
    state().emission[key(root)] = rate;
    if (SetEmissionRateHook) SetEmissionRateHook(root, rate);
}
float PlayerPlatform::EmissionRate(gs::GameObject* root) {
    auto it = state().emission.find(key(root));
    return it == state().emission.end() ? 0.f : it->second;
}

glm::vec3 PlayerPlatform::AimPoint(gs::GameObject* obj) {
    glm::vec3 c{0.f};
    // The hook returns true when it has filled in the centre. On false its output is ignored and
    // the object's position is used; a null object gives the origin.
    if (obj && AimPointHook && AimPointHook(obj, c)) return c;
    return obj ? obj->transform()->position() : glm::vec3(0.f);
}

void PlayerPlatform::Reset() {
    // Clears every table at once, clip lengths included, so those must be registered again. The
    // hooks are separate statics and each needs its own line below.
    state() = BuiltIn{};
    RaycastHook = nullptr;
    OverlapSphereHook = nullptr;
    AddForceAtPositionHook = nullptr;
    AddExplosionForceHook = nullptr;
    HasRigidbodyHook = nullptr;
    SetVelocityHook = nullptr;
    Controller = {};
    fallbackFloor = 0.f;
    GetFieldOfViewHook = nullptr;
    SetFieldOfViewHook = nullptr;
    SetTextHook = nullptr;
    SetAlphaHook = nullptr;
    UIRaycastHook = nullptr;
    Audio = {};
    Anim = {};
    AnimatorSetBoolHook = nullptr;
    AnimatorSetFloatHook = nullptr;
    SetEmissionRateHook = nullptr;
    AimPointHook = nullptr;
}
