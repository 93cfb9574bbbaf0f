/*
 * Steps a state machine over a controller's states once per frame and turns the result into bone
 * poses. Parameter calls only store values; Tick reads them through routes resolved to indices,
 * may start one transition, advances the playing state and the one fading out, fires their clip
 * events, then samples, blends and applies the pose. The setup for a controller is lazy: assigning
 * one only clears a flag, and the first parameter access, play request or tick runs init. State
 * times are normalized and unwrapped, so 2.5 means halfway through the third pass. TickEvery wraps
 * Tick and decides which frames write to the bones.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"

namespace gs {

GS_REGISTER_COMPONENT(Animator)

void Animator::Reflect(TypeBuilder<Animator>& t) {
    using GetC = ControllerPtr (Animator::*)() const;
    using SetC = void (Animator::*)(ControllerPtr);
    using SetF2 = void (Animator::*)(const std::string&, float);
    using PlayFn = void (Animator::*)(const std::string&, float);
    // Both property names reach the same getter and setter. The aliases above each pick one
    // overload, because the address of an overloaded method is ambiguous by itself; of the two
    // SetFloat versions only the undamped one is bound.
    t.property("runtimeAnimatorController", GetC(&Animator::runtimeAnimatorController),
               SetC(&Animator::runtimeAnimatorController))
        .property("controller", GetC(&Animator::runtimeAnimatorController), SetC(&Animator::runtimeAnimatorController))
        .field("speed", &Animator::speed)
        .method("SetInteger", &Animator::SetInteger)
        .method("SetBool", &Animator::SetBool)
        .method("SetFloat", SetF2(&Animator::SetFloat))
        .method("SetTrigger", &Animator::SetTrigger)
        .method("Play", PlayFn(&Animator::Play))
        .method("CrossFade", &Animator::CrossFade)
        .method("Rebind", &Animator::Rebind);
}

// The flag is still set only when neither OnDisable nor OnDestroy ran after the last OnEnable;
// removing here then keeps the system from holding a pointer to a dead animator.
Animator::~Animator() {
    if (registered_) AnimationSystem::remove(this);
}

// The rig takes its rest values at this moment, before this animator has written a pose.
void Animator::Awake() {
    rig_.reset(transform());
    rigReady_ = true;
}

// Zero makes the next reduced-rate tick pick its wait from the slot again, rather than resume a
// count left from before the animator was disabled.
void Animator::OnEnable() {
    framesToWait_ = 0;
    registered_ = true;
    AnimationSystem::add(this);
}

void Animator::OnDisable() {
    transform()->followersMayLag(false); // a ragdoll's bodies follow nothing but themselves
    registered_ = false;
    AnimationSystem::remove(this);
}

void Animator::OnDestroy() {
    transform()->followersMayLag(false);
    registered_ = false;
    AnimationSystem::remove(this);
}

// Nothing is resolved here. The next call that needs the controller runs init, which rebuilds
// clips, routes and parameters together, so their indices always belong to one controller.
void Animator::runtimeAnimatorController(ControllerPtr c) {
    controller_ = std::move(c);
    initialised_ = false;
    // Parameters set before the controller arrived keep their values.
}

// Poses are indexed by bone, so those taken from the old rig are dropped along with it. State,
// fade and parameters are left as they are.
void Animator::Rebind() {
    rig_.reset(transform());
    rigReady_ = true;
    a_ = b_ = out_ = snapshot_ = Pose{};
}

void Animator::init() {
    initialised_ = true;
    if (!rigReady_) Rebind();
    // Values written before (or under another controller) carry over by name.
    std::vector<Param> old = std::move(params_);
    std::vector<std::string> oldNames = std::move(names_);
    // A moved-from vector is valid but its content is unspecified, so both are cleared before they
    // are filled again.
    params_.clear();
    names_.clear();
    clips_.clear();
    routes_.reset();
    current_ = {};
    fading_ = false;
    if (controller_) {
        // The controller's parameters go in first and in its own order, so that an index from
        // parameterIndex, and so Check::param, can be used directly on params_.
        for (const auto& d : controller_->parameters) {
            Param p;
            p.type = d.type;
            p.f = d.defaultFloat;
            p.i = d.defaultInt;
            p.b = d.defaultBool;
            params_.push_back(p);
            names_.push_back(d.name);
        }
    }
    // A known name takes over the old value but keeps the type the new controller declares. An
    // unknown name goes behind the controller's own: with three declared parameters the first such
    // leftover gets index 3 and shifts none of them.
    for (std::size_t k = 0; k < old.size(); ++k) {
        auto it = std::find(names_.begin(), names_.end(), oldNames[k]);
        if (it == names_.end()) {
            params_.push_back(old[k]);
            names_.push_back(oldNames[k]);
        } else {
            Param& p = params_[std::size_t(it - names_.begin())];
            AnimatorParameterDef::Type type = p.type;
            p = old[k];
            p.type = type;
        }
    }
    if (!controller_) return;
    // One list is pushed for every state, even when its clip is null, so that clips_ stays indexed
    // by state.
    for (const auto& s : controller_->states) {
        std::vector<ClipPtr> list;
        if (s.blend.empty()) {
            list.push_back(s.clip ? s.clip : (s.clipName.empty() ? nullptr : AnimationClip::Find(s.clipName)));
        } else {
            for (const auto& ch : s.blend) list.push_back(ch.clip ? ch.clip : AnimationClip::Find(ch.clipName));
        }
        clips_.push_back(std::move(list));
    }
    routes_ = routesFor(controller_);
    // Falls back to the first state when the default name is not found. With no states at all the
    // index stays -1, and Tick returns early on that.
    current_.state = controller_->stateIndex(controller_->defaultState);
    if (current_.state < 0 && !controller_->states.empty()) current_.state = 0;
    // Event ranges exclude their lower end, so starting at exactly 0 would skip an event at time
    // 0.
    current_.normalized = -1e-6f; // events at the very start fire on the first frame
}

// Returns -1 for an unknown name. The insert into logged_ succeeds just once per name, which
// limits the warning to one line.
int Animator::stateByName(const std::string& state) const {
    int i = controller_ ? controller_->stateIndex(state) : -1;
    if (i < 0 && logged_.insert("state " + state).second)
        Log::warning("anim", "Animator on " + gameObject()->path() + ": no state '" + state + "'");
    return i;
}

// Parameters live by controller index; names the controller does not know are kept too (after a
// log line), so that reading back what was written works without a controller.
Animator::Param* Animator::param(const std::string& name, AnimatorParameterDef::Type type, bool logMissing) const {
    // Const getters land here too, so the lazy setup has to cast constness away. It must come
    // before the lookup, since init rebuilds params_.
    if (!initialised_) const_cast<Animator*>(this)->init();
    int i = controller_ ? controller_->parameterIndex(name) : -1;
    if (i >= 0 && std::size_t(i) < params_.size()) return &params_[std::size_t(i)];
    for (std::size_t k = 0; k < names_.size(); ++k)
        if (names_[k] == name) return &params_[k];
    if (logMissing && logged_.insert("param " + name).second)
        Log::warning("anim", "Animator on " + gameObject()->path() + ": no parameter '" + name + "'");
    Param p;
    p.type = type;
    params_.push_back(p);
    names_.push_back(name);
    // The pointer is good only until the next append to params_ or the next init, so callers use
    // it at once and do not store it.
    return &params_.back();
}

// Both number fields are written because the declared type decides which one is read: SetInteger
// with 3 on a Float parameter is seen by conditions and GetFloat as 3.0.
void Animator::SetInteger(const std::string& name, int value) {
    Param* p = param(name, AnimatorParameterDef::Type::Int, true);
    p->i = value;
    p->f = float(value);
}
int Animator::GetInteger(const std::string& name) const {
    const Param* p = param(name, AnimatorParameterDef::Type::Int, true);
    return p->type == AnimatorParameterDef::Type::Float ? int(p->f) : p->i;
}
void Animator::SetBool(const std::string& name, bool value) { param(name, AnimatorParameterDef::Type::Bool, true)->b = value; }
bool Animator::GetBool(const std::string& name) const { return param(name, AnimatorParameterDef::Type::Bool, true)->b; }
// An undamped write also stops the spring, so a later damped call starts from rest. The integer
// copy is cut towards zero: 2.9 gives 2.
void Animator::SetFloat(const std::string& name, float value) {
    Param* p = param(name, AnimatorParameterDef::Type::Float, true);
    p->f = value;
    p->i = int(value);
    p->velocity = 0.0f;
}
// The spring's velocity lives in the parameter between calls, so a smooth approach needs one call
// per frame with that frame's time. A damp time of zero or less jumps straight to the value.
void Animator::SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
    Param* p = param(name, AnimatorParameterDef::Type::Float, true);
    if (dampTime <= 0.0f) {
        p->f = value;
        p->velocity = 0.0f;
    } else {
        p->f = Mathf::SmoothDamp(p->f, value, p->velocity, dampTime, std::max(deltaTime, 0.0f));
    }
    p->i = int(p->f);
}
float Animator::GetFloat(const std::string& name) const {
    const Param* p = param(name, AnimatorParameterDef::Type::Float, true);
    return p->type == AnimatorParameterDef::Type::Int ? float(p->i) : p->f;
}
// A trigger is a bool that stays set until a transition testing it is taken or ResetTrigger clears
// it, so it can wait several frames for its route.
void Animator::SetTrigger(const std::string& name) { param(name, AnimatorParameterDef::Type::Trigger, true)->b = true; }
void Animator::ResetTrigger(const std::string& name) { param(name, AnimatorParameterDef::Type::Trigger, true)->b = false; }
// Asks the controller alone; a name that was merely written and kept in params_ does not count.
bool Animator::HasParameter(const std::string& name) const { return controller_ && controller_->parameterIndex(name) >= 0; }

std::shared_ptr<const Animator::Routes> Animator::routesFor(const ControllerPtr& controller) {
    struct Entry {
        std::weak_ptr<const AnimatorController> owner;
        std::size_t states = 0, transitions = 0, parameters = 0; // a controller changed since is read again
        std::shared_ptr<const Routes> routes;
    };
    // Keyed by address, which a new controller may reuse after an old one is freed. The weak owner
    // tells the two apart and does not keep a controller alive.
    static std::map<const AnimatorController*, Entry> cache;
    const AnimatorController& c = *controller;
    auto it = cache.find(&c);
    if (it != cache.end() && it->second.owner.lock() == controller && it->second.states == c.states.size() &&
        it->second.transitions == c.transitions.size() && it->second.parameters == c.parameters.size())
        return it->second.routes;
    // Entries of freed controllers are dropped on each rebuild, so the cache does not grow with
    // every controller ever loaded.
    for (auto e = cache.begin(); e != cache.end();) e = e->second.owner.expired() ? cache.erase(e) : std::next(e);

    auto routes = std::make_shared<Routes>();
    routes->from.assign(c.states.size(), {});
    for (std::size_t k = 0; k < c.transitions.size(); ++k) {
        const AnimatorTransitionDef& t = c.transitions[k];
        Route r;
        r.transition = int(k);
        r.to = c.stateIndex(t.to);
        r.toSelf = t.canTransitionToSelf;
        r.exitTime = t.hasExitTime;
        r.exitAt = t.exitTime;
        // Checks must stay one to one and in order with t.conditions, because conditionsHold finds
        // a missing parameter's name by the check's position. The rounded threshold serves integer
        // equality: 2.6 becomes 3.
        for (const auto& cond : t.conditions)
            r.checks.push_back({c.parameterIndex(cond.parameter), cond.mode, cond.threshold, int(std::lround(cond.threshold))});
        // An empty source name marks a transition that may leave from any state.
        if (t.from.empty()) {
            routes->any.push_back(std::move(r));
            continue;
        }
        // By name, as states are named: every state of that name leaves by it.
        for (std::size_t s = 0; s < c.states.size(); ++s)
            if (c.states[s].name == t.from) routes->from[s].push_back(r);
    }
    // Replaces an outdated entry under the same address. Animators still holding the earlier
    // routes keep them alive through their shared pointer until their next init.
    cache[&c] = Entry{controller, c.states.size(), c.transitions.size(), c.parameters.size(), routes};
    return routes;
}

// All checks must pass, and an empty list passes, which is how a route with only an exit time gets
// through.
bool Animator::conditionsHold(const Route& r) const {
    for (const Check& c : r.checks) {
        // A condition on an unknown parameter blocks its route for good, whatever its mode, even
        // IfNot.
        if (c.param < 0) {
            const auto& name =
                controller_->transitions[std::size_t(r.transition)].conditions[std::size_t(&c - r.checks.data())].parameter;
            if (logged_.insert("param " + name).second)
                Log::warning("anim", "Animator on " + gameObject()->path() + ": no parameter '" + name + "'");
            return false;
        }
        const Param& p = params_[std::size_t(c.param)];
        const bool isInt = p.type == AnimatorParameterDef::Type::Int;
        float v = isInt ? float(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorCondition::Mode::If: ok = p.b; break;
            case AnimatorCondition::Mode::IfNot: ok = !p.b; break;
            case AnimatorCondition::Mode::Greater: ok = v > c.threshold; break;
            case AnimatorCondition::Mode::Less: ok = v < c.threshold; break;
            // Integers compare with the rounded threshold and so exactly; other types need the
            // exact float value.
            case AnimatorCondition::Mode::Equals: ok = isInt ? p.i == c.whole : v == c.threshold; break;
            case AnimatorCondition::Mode::NotEqual: ok = isInt ? p.i != c.whole : v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Runs only for the route that is taken, so a trigger whose route failed on another condition
// stays set for a later frame.
void Animator::consumeTriggers(const Route& r) {
    for (const Check& c : r.checks)
        if (c.param >= 0 && params_[std::size_t(c.param)].type == AnimatorParameterDef::Type::Trigger)
            params_[std::size_t(c.param)].b = false;
}

// Takes at most one transition per call: the first in controller order that passes, with any-state
// routes ahead of the current state's own.
void Animator::checkTransitions() {
    const auto& all = controller_->transitions;
    auto take = [&](const Route& r, int to) {
        const AnimatorTransitionDef& t = all[std::size_t(r.transition)];
        consumeTriggers(r);
        startFade(to, t.duration, t.offset);
    };
    // Any-state transitions first; they may cut into a running cross-fade.
    for (const Route& r : routes_->any) {
        int to = r.to >= 0 ? r.to : stateByName(all[std::size_t(r.transition)].to);
        // Without the self check, a route whose bool stays true would restart its own target state
        // every frame.
        if (to < 0 || (to == current_.state && !r.toSelf)) continue;
        if (!conditionsHold(r)) continue;
        // Normalized time is unwrapped, so an exit time of 0.75 blocks at 0.74 and passes at 0.75
        // and at every later time, not once per cycle.
        if (r.exitTime && current_.normalized < r.exitAt) continue;
        take(r, to);
        return;
    }
    // A state's own transitions wait until the running fade has ended.
    if (fading_ || current_.state < 0) return;
    for (const Route& r : routes_->from[std::size_t(current_.state)]) {
        int to = r.to >= 0 ? r.to : stateByName(all[std::size_t(r.transition)].to);
        if (to < 0) continue;
        if (r.checks.empty() && !r.exitTime) continue; // would fire every frame
        if (!conditionsHold(r)) continue;
        if (r.exitTime && current_.normalized < r.exitAt) continue;
        take(r, to);
        return;
    }
}

void Animator::startFade(int state, float seconds, float offset) {
    // Without a duration, or without a state to fade from, the change is a hard cut.
    if (seconds <= 0.0f || current_.state < 0) {
        fading_ = false;
    } else if (fading_) {
        // Cut into a cross-fade: fade on from what is shown now.
        snapshot_ = out_;
        // A third state cannot be blended in live, so the last shown pose is frozen as the source.
        // From here on from_ neither advances nor fires events.
        fromSnapshot_ = true;
        fadeTime_ = 0.0f;
        fadeDuration_ = seconds;
    } else {
        // The old state is copied with its time, so it keeps playing under the fade.
        from_ = current_;
        fromSnapshot_ = false;
        fading_ = true;
        fadeTime_ = 0.0f;
        fadeDuration_ = seconds;
    }
    current_.state = state;
    // Just below the offset, so that an event exactly at the offset still fires.
    current_.normalized = offset - 1e-6f;
}

// A hard cut that ends a running fade. An unknown state leaves playback untouched.
void Animator::Play(const std::string& state, float normalizedTime) {
    if (!initialised_) init();
    int i = stateByName(state);
    if (i < 0) return;
    fading_ = false;
    current_.state = i;
    current_.normalized = normalizedTime - 1e-6f;
}

void Animator::CrossFade(const std::string& state, float normalizedDuration) {
    if (!initialised_) init();
    int i = stateByName(state);
    if (i < 0) return;
    // Converts the share into seconds: 0.25 of a 2 second state fades for 0.5 seconds. With no
    // current state the result is 0, which startFade treats as a cut.
    startFade(i, normalizedDuration * (current_.state >= 0 ? stateLength(current_.state) : 0.0f), 0.0f);
}

void Animator::CrossFadeInFixedTime(const std::string& state, float seconds) {
    if (!initialised_) init();
    int i = stateByName(state);
    if (i < 0) return;
    startFade(i, seconds, 0.0f);
}

// The pointer is borrowed from clips_. Null covers a bad index as well as a clip that was not
// found, and callers treat it as zero length with nothing to sample.
const AnimationClip* Animator::clipOf(int state, int child) const {
    if (state < 0 || std::size_t(state) >= clips_.size()) return nullptr;
    const auto& list = clips_[std::size_t(state)];
    if (child < 0 || std::size_t(child) >= list.size()) return nullptr;
    return list[std::size_t(child)].get();
}

namespace {
// The two blend children around `v` and the weight of the second.
void blendWeights(const std::vector<BlendChildDef>& children, float v, int& lo, int& hi, float& w) {
    // Expects children in ascending threshold order; values outside the range clamp to an end
    // child with weight 0. With thresholds 0, 2 and 6, a value of 3 gives lo 1, hi 2 and weight (3
    // - 2) / 4 = 0.25.
    lo = hi = 0;
    w = 0.0f;
    if (children.empty()) return;
    if (v <= children.front().threshold) return;
    if (v >= children.back().threshold) {
        lo = hi = int(children.size()) - 1;
        return;
    }
    for (std::size_t i = 0; i + 1 < children.size(); ++i) {
        if (v >= children[i].threshold && v <= children[i + 1].threshold) {
            lo = int(i);
            hi = int(i + 1);
            float span = children[i + 1].threshold - children[i].threshold;
            w = span > 0 ? (v - children[i].threshold) / span : 0.0f;
            return;
        }
    }
}
} // namespace

float Animator::stateLength(int state) const {
    const auto& def = controller_->states[std::size_t(state)];
    if (def.blend.empty()) {
        const AnimationClip* c = clipOf(state, 0);
        return c ? c->length() : 0.0f;
    }
    int lo, hi;
    float w;
    blendWeights(def.blend, GetFloat(def.blendParameter), lo, hi, w);
    const AnimationClip* a = clipOf(state, lo);
    const AnimationClip* b = clipOf(state, hi);
    float la = a ? a->length() : 0.0f, lb = b ? b->length() : 0.0f;
    // The length is blended like the pose: clips of 1 and 2 seconds at weight 0.25 give 1.25
    // seconds. Both then share one normalized time, which keeps their cycles in step.
    return la + (lb - la) * w;
}

// For a blend the first child answers for the whole state; sampling and events use each clip's own
// loop flag.
bool Animator::stateLoops(int state) const {
    const AnimationClip* c = clipOf(state, 0);
    return c && c->loop();
}

float Animator::stateSpeed(int state) const {
    const auto& def = controller_->states[std::size_t(state)];
    float s = def.speed;
    if (!def.speedParameter.empty()) s *= GetFloat(def.speedParameter);
    return s;
}

// Each clip is sampled at the shared normalized time multiplied by its own length. The members
// other_ and mixed_ are scratch space here, so out must be neither of them.
void Animator::sampleState(int state, float normalized, Pose& out) {
    out.clear(rig_);
    const auto& def = controller_->states[std::size_t(state)];
    auto sampleClip = [&](const AnimationClip* c, Pose& into) {
        if (!c) return;
        float t = wrapTime(normalized * c->length(), c->length(), c->loop() ? WrapMode::Loop : WrapMode::Once);
        samplePose(rig_, *c, t, into);
    };
    if (def.blend.empty()) {
        sampleClip(clipOf(state, 0), out);
        return;
    }
    int lo, hi;
    float w;
    blendWeights(def.blend, GetFloat(def.blendParameter), lo, hi, w);
    sampleClip(clipOf(state, lo), out);
    if (hi != lo && w > 0.0f) {
        other_.clear(rig_);
        sampleClip(clipOf(state, hi), other_);
        blendPose(rig_, out, other_, w, mixed_);
        // Swapping hands over the result without copying the bone arrays.
        std::swap(out, mixed_);
    }
}

bool Animator::fireStateEvents(int state, float from, float to) {
    const auto& def = controller_->states[std::size_t(state)];
    int child = 0;
    if (!def.blend.empty()) {
        int lo, hi;
        float w;
        blendWeights(def.blend, GetFloat(def.blendParameter), lo, hi, w);
        // Only the heavier child fires, so two blended walk clips do not both report the same
        // step. An even 0.5 goes to the lower one.
        child = w > 0.5f ? hi : lo;
    }
    const AnimationClip* c = clipOf(state, child);
    if (!c || c->events().empty()) return true;
    float len = c->length();
    float a = from * len, b = to * len;
    // Time keeps growing after a one-shot clip ends. Clamping turns the range (1.8, 2.2] of a 2
    // second clip into (1.8, 2.0], and the following frames into an empty range, so its last event
    // fires once.
    if (!c->loop()) {
        a = std::min(a, len);
        b = std::min(b, len);
    }
    return fireEvents(gameObject(), *c, a, b, c->loop());
}

void Animator::Tick(float dt, bool pose) {
    if (!controller_) return;
    if (!initialised_) init();
    if (current_.state < 0) return;
    float d = dt * speed;
    // Comes before time advances, so a newly entered state already moves in this frame and its
    // event range begins at its start offset.
    checkTransitions();

    float prev = current_.normalized;
    float len = stateLength(current_.state);
    // With d 0.1, state speed 1 and length 2 the time grows by 0.05. A state without length cannot
    // advance; it is only lifted from just below zero to 0.
    if (len > 0.0f)
        current_.normalized += d * stateSpeed(current_.state) / len;
    else
        current_.normalized = std::max(current_.normalized, 0.0f);
    float fromPrev = from_.normalized;
    if (fading_) {
        // Fade time uses the scaled step, so slow motion stretches fades along with the clips.
        fadeTime_ += d;
        if (!fromSnapshot_) {
            float fl = stateLength(from_.state);
            if (fl > 0.0f) from_.normalized += d * stateSpeed(from_.state) / fl;
        }
    }

    // Event handlers run game code that may destroy this animator. The reference shows whether it
    // survived, and it has to be tested before any member is read again.
    Ref<Animator> self(this);
    if (!fireStateEvents(current_.state, prev, current_.normalized) || !self) return;
    // The state fading out still fires its events. The fade flags are read again here because a
    // handler of the first call may have started another state.
    if (fading_ && !fromSnapshot_ && (!fireStateEvents(from_.state, fromPrev, from_.normalized) || !self)) return;
    if (!isActiveAndEnabled()) return; // an event switched the animator off (a ragdoll)

    if (!pose) {
        // The fade still ends on time; the next posed frame shows where it has got to.
        if (fading_ && (fadeDuration_ <= 0.0f || fadeTime_ >= fadeDuration_)) fading_ = false;
        return;
    }
    // Reads current_ afresh, so a state change made by an event handler shows in this same frame.
    sampleState(current_.state, current_.normalized, a_);
    if (fading_) {
        // The weight belongs to the new state: 0.1 seconds into a 0.4 second fade gives 0.25.
        float w = fadeDuration_ > 0.0f ? std::min(fadeTime_ / fadeDuration_, 1.0f) : 1.0f;
        if (fromSnapshot_) {
            blendPose(rig_, snapshot_, a_, w, out_);
        } else {
            sampleState(from_.state, from_.normalized, b_);
            blendPose(rig_, b_, a_, w, out_);
        }
        // Cleared only after blending, so the closing frame is still drawn, at full weight.
        if (w >= 1.0f) fading_ = false;
    } else {
        // The shown pose has to end up in out_ on this path too, since startFade takes its
        // snapshot from there.
        std::swap(out_, a_); // a_ is sampled afresh next frame
    }
    applyPose(rig_, out_);
}

// Every path hands the full dt to Tick, so the rate affects bone writes only.
void Animator::TickEvery(float dt, int every, std::size_t slot) {
    if (every <= 1) {
        framesToWait_ = 0;
        transform()->followersMayLag(false);
        Tick(dt);
        return;
    }
    // Coming from the full rate: wait a share of the period, so a crowd spreads over frames.
    if (framesToWait_ <= 0) framesToWait_ = 1 + int(slot % std::size_t(every));
    // A faster rate than before is due within its own period.
    framesToWait_ = std::min(framesToWait_, every);
    // With a period of 4 and slot 6 the wait starts at 1 + 6 % 4 = 3, so the third call poses and
    // then every fourth one does.
    bool due = --framesToWait_ <= 0;
    if (due) framesToWait_ = every;
    // The hit boxes keep the pose of the last posed frame, as the drawn limbs do.
    transform()->followersMayLag(!due);
    Tick(dt, due);
}

// The layer argument is ignored. Without a controller or state the defaults are returned, and the
// clamp hides the tiny negative start time from callers.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    if (!controller_ || current_.state < 0) return info;
    const auto& def = controller_->states[std::size_t(current_.state)];
    info.name = def.name;
    info.normalizedTime = std::max(current_.normalized, 0.0f);
    info.length = stateLength(current_.state);
    info.speed = stateSpeed(current_.state) * speed;
    info.loop = stateLoops(current_.state);
    return info;
}

// Hard cuts never show up here, because only a fade with a duration sets the flag.
bool Animator::IsInTransition(int) const { return fading_; }

} // namespace gs
