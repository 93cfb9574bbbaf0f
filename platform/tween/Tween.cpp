#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"

namespace gs {

namespace {

enum class Method { To, From, By, Shake, Value };
enum class ValueType { Float, Int, Vec2 };

struct Record {
    TweenId id = 0;
    Ref<GameObject> obj;
    TweenKind kind = TweenKind::Value;
    Method method = Method::To;
    TweenArgs args;
    glm::vec3 amount{0}; // as given (target, offset, start, shake size)
    bool axis[3] = {true, true, true};
    ValueType valueType = ValueType::Float;
    glm::vec2 valueFrom{0}, valueTo{0};

    // "From" tweens: where the object goes back to.
    glm::vec3 home{0};
    glm::quat homeRotation{1, 0, 0, 0};

    // Resolved when the delay is over.
    glm::vec3 start{0}, end{0};
    glm::quat base{1, 0, 0, 0};
    double startAt = 0;
    float duration = 0;
    bool started = false;
    bool finished = false;
};

std::vector<std::shared_ptr<Record>>& records() {
    static std::vector<std::shared_ptr<Record>> list;
    return list;
}

bool& updating() {
    static bool flag = false;
    return flag;
}

void compact() {
    auto& list = records();
    list.erase(std::remove_if(list.begin(), list.end(), [](const std::shared_ptr<Record>& r) { return r->finished; }),
               list.end());
}

void ensureHook() {
    // The hook lives for the program; World::reset keeps hooks, and the records of objects it
    // destroys fall away at the next update.
    static const int hook = World::get().addHook(FramePhase::Tween, [](float) { Tween::UpdateAll(); });
    (void)hook;
}

const char* methodName(Method m) {
    switch (m) {
        case Method::To: return "to";
        case Method::From: return "from";
        case Method::By: return "by";
        case Method::Shake: return "shake";
        case Method::Value: return "value";
    }
    return "";
}

bool sameRequest(const Record& a, const Record& b) {
    return a.kind == b.kind && a.method == b.method && a.amount == b.amount && a.axis[0] == b.axis[0] && a.axis[1] == b.axis[1] &&
           a.axis[2] == b.axis[2] && a.args == b.args;
}

// Named axes replace the matching coordinates of `base`.
glm::vec3 withAxes(const glm::vec3& base, const Record& r) {
    glm::vec3 out = base;
    for (int i = 0; i < 3; ++i)
        if (r.axis[i]) out[i] = r.amount[i];
    return out;
}

void axesFromArgs(Record& r) {
    const std::optional<float>* v[3] = {&r.args.x, &r.args.y, &r.args.z};
    for (int i = 0; i < 3; ++i) {
        r.axis[i] = v[i]->has_value();
        r.amount[i] = v[i]->value_or(0.0f);
    }
}

glm::vec3 readPosition(Transform* t, bool local) { return local ? t->localPosition() : t->position(); }
void writePosition(Transform* t, bool local, const glm::vec3& p) {
    if (local)
        t->localPosition(p);
    else
        t->position(p);
}
glm::quat readRotation(Transform* t, bool local) { return local ? t->localRotation() : t->rotation(); }
void writeRotation(Transform* t, bool local, const glm::quat& q) {
    if (local)
        t->localRotation(q);
    else
        t->rotation(q);
}

GameObject* receiver(const Ref<GameObject>& given, GameObject* obj) { return given ? given.get() : obj; }

// Callbacks are messages: a receiver that is inactive hears nothing, as with SendMessage.
void deliver(GameObject* target, const std::string& method, const Value& arg) {
    if (method.empty() || !target || target->destroyPending() || !target->activeInHierarchy()) return;
    target->SendMessage(method, arg, true);
}

double clockOf(const Record& r) { return r.args.ignoretimescale ? World::get().unscaledTime() : World::get().time(); }

bool sameOperation(const Record& a, const Record& b) {
    return a.kind == b.kind && a.method == b.method && a.obj.get() == b.obj.get();
}

bool delayOver(const Record& r) { return clockOf(r) + 1e-5 >= r.startAt; }

// What a starting tween `r` replaces: one that has started, or one issued before it whose delay
// is over too (it starts in the same update, just earlier). A later one does its own check.
bool runsBefore(const Record& other, const Record& r) {
    return !other.finished && (other.started || (other.id < r.id && delayOver(other)));
}

// The replacement rule, applied when a move, scale or rotate tween starts: it ends a running
// tween of the same operation on the same object, or, when the two are identical in every
// parameter, gives way to it. Returns the tween that goes on doing the work.
Record* replaceRunning(Record& r) {
    if (r.kind == TweenKind::Value) return &r;
    for (auto& other : records()) {
        if (other.get() == &r || !sameOperation(*other, r) || !runsBefore(*other, r)) continue;
        if (sameRequest(*other, r)) {
            r.finished = true;
            return other.get();
        }
        other->finished = true;
    }
    return &r;
}

// Issue-time work: "from" tweens take their start value at once; a tween without a delay starts
// at once for the replacement rule, the others when their delay is over.
TweenId issue(std::shared_ptr<Record> r) {
    static TweenId lastId = 0;
    GameObject* obj = r->obj.get();
    if (!obj) return 0;
    ensureHook();
    Transform* t = obj->transform();
    bool inheritedHome = false;
    if (r->method == Method::From) {
        // A "from" tween issued over another one returns to that one's resting value, not to
        // wherever the first left the object mid-flight or at its start.
        for (auto& other : records()) {
            if (other->finished || !sameOperation(*other, *r) || other->args.islocal != r->args.islocal) continue;
            r->home = other->home;
            r->homeRotation = other->homeRotation;
            inheritedHome = true;
        }
    }
    r->startAt = clockOf(*r) + std::max(0.0f, r->args.delay);
    r->id = ++lastId;
    if (delayOver(*r)) {
        Record* winner = replaceRunning(*r);
        if (winner != r.get()) return winner->id;
    }
    if (r->method == Method::From) {
        switch (r->kind) {
            case TweenKind::Move:
                if (!inheritedHome) r->home = readPosition(t, r->args.islocal);
                r->start = withAxes(r->home, *r);
                writePosition(t, r->args.islocal, r->start);
                break;
            case TweenKind::Scale:
                if (!inheritedHome) r->home = t->localScale();
                r->start = withAxes(r->home, *r);
                t->localScale(r->start);
                break;
            case TweenKind::Rotate: {
                if (!inheritedHome) {
                    r->homeRotation = readRotation(t, r->args.islocal);
                    r->home = Quaternion::ToEuler(r->homeRotation);
                }
                r->start = withAxes(r->home, *r);
                writeRotation(t, r->args.islocal, Quaternion::Euler(r->start));
                break;
            }
            default: break;
        }
    }
    TweenId id = r->id;
    // Many tweens issued between two updates (a long list of replacements) must not pile up; the
    // update walk itself compacts only after it is done.
    if (!updating() && records().size() >= 64 && records().size() % 64 == 0) compact();
    records().push_back(std::move(r));
    return id;
}

float distanceOf(const Record& r) {
    if (r.kind == TweenKind::Value) return glm::length(r.valueTo - r.valueFrom);
    return glm::length(r.end - r.start);
}

// The delay is over: read the values the tween runs between.
void begin(Record& r) {
    if (replaceRunning(r) != &r) return;
    r.started = true;
    Transform* t = r.obj->transform();
    switch (r.kind) {
        case TweenKind::Move:
            if (r.method == Method::From) {
                r.end = r.home;
            } else {
                r.start = readPosition(t, r.args.islocal);
                r.end = r.method == Method::By ? r.start + r.amount : withAxes(r.start, r);
            }
            break;
        case TweenKind::Scale:
            if (r.method == Method::From) {
                r.end = r.home;
            } else {
                r.start = t->localScale();
                r.end = withAxes(r.start, r);
            }
            break;
        case TweenKind::Rotate:
            // The short way round on every axis.
            r.end = r.home;
            for (int i = 0; i < 3; ++i) r.end[i] = r.start[i] + Mathf::DeltaAngle(r.start[i], r.home[i]);
            break;
        case TweenKind::Shake: r.base = readRotation(t, r.args.islocal); break;
        case TweenKind::Value: break;
    }
    r.duration = r.args.time;
    if (r.args.speed > 0.0f && r.kind != TweenKind::Shake) r.duration = distanceOf(r) / r.args.speed;
    if (!(r.duration > 0.0f)) r.duration = 0.0f;
}

// Puts the object at progress p (0..1 along the tween's time; `atEnd` for its final value).
void apply(Record& r, float p, bool atEnd) {
    GameObject* obj = r.obj.get();
    Transform* t = obj->transform();
    // The exact end value, not the curve's rounding of it; punch comes back to its start.
    float f = atEnd ? (r.args.easetype == EaseType::punch ? 0.0f : 1.0f) : Ease::Evaluate(r.args.easetype, p);
    auto lerp3 = [&](const glm::vec3& a, const glm::vec3& b) { return a + (b - a) * f; };
    Value updateArg;
    switch (r.kind) {
        case TweenKind::Move: writePosition(t, r.args.islocal, lerp3(r.start, r.end)); break;
        case TweenKind::Scale: t->localScale(lerp3(r.start, r.end)); break;
        case TweenKind::Rotate:
            if (atEnd && f == 1.0f)
                writeRotation(t, r.args.islocal, r.homeRotation);
            else
                writeRotation(t, r.args.islocal, Quaternion::Euler(lerp3(r.start, r.end)));
            break;
        case TweenKind::Shake: {
            if (atEnd) {
                writeRotation(t, r.args.islocal, r.base);
                break;
            }
            float left = 1.0f - p;
            glm::vec3 offset;
            for (int i = 0; i < 3; ++i) offset[i] = r.amount[i] * left * Random::Range(-1.0f, 1.0f);
            writeRotation(t, r.args.islocal, r.base * Quaternion::Euler(offset));
            break;
        }
        case TweenKind::Value: {
            glm::vec2 v = r.valueFrom + (r.valueTo - r.valueFrom) * f;
            switch (r.valueType) {
                case ValueType::Float: updateArg = v.x; break;
                case ValueType::Int: updateArg = Mathf::RoundToInt(v.x); break;
                case ValueType::Vec2: updateArg = v; break;
            }
            break;
        }
    }
    deliver(receiver(r.args.onupdatetarget, obj), r.args.onupdate, updateArg);
}

void advance(Record& r) {
    const double now = clockOf(r);
    // Delays are floats and the clock sums float frame times: allow for their rounding.
    if (now + 1e-5 < r.startAt) return;
    if (!r.started) {
        begin(r);
        if (r.finished) return; // an identical tween was already running
    }
    double elapsed = std::max(0.0, now - r.startAt);
    const LoopType loop = r.args.looptype;
    if (r.duration <= 0.0f) {
        // Zero time leaves nothing to repeat: it ends even when asked to loop.
        apply(r, 1.0f, true);
    } else if (loop == LoopType::none) {
        double p = elapsed / r.duration;
        if (p < 1.0) {
            apply(r, float(p), false);
            return;
        }
        apply(r, 1.0f, true);
    } else {
        double d = r.duration;
        double p;
        if (loop == LoopType::loop) {
            p = std::fmod(elapsed, d) / d;
        } else {
            double c = std::fmod(elapsed, 2.0 * d);
            p = c < d ? c / d : 2.0 - c / d;
        }
        apply(r, float(p), false);
        return;
    }
    r.finished = true;
    GameObject* obj = r.obj.get();
    if (obj) deliver(receiver(r.args.oncompletetarget, obj), r.args.oncomplete, Value{});
}

std::shared_ptr<Record> make(GameObject* obj, TweenKind kind, Method method, const TweenArgs& args) {
    auto r = std::make_shared<Record>();
    r->obj.reset(obj);
    r->kind = kind;
    r->method = method;
    r->args = args;
    return r;
}

std::shared_ptr<Record> withVector(GameObject* obj, TweenKind kind, Method method, const glm::vec3& v, const TweenArgs& args) {
    auto r = make(obj, kind, method, args);
    r->amount = v;
    return r;
}

std::shared_ptr<Record> withArgAxes(GameObject* obj, TweenKind kind, Method method, const TweenArgs& args) {
    auto r = make(obj, kind, method, args);
    axesFromArgs(*r);
    return r;
}

std::shared_ptr<Record> valueTween(GameObject* obj, ValueType type, const glm::vec2& from, const glm::vec2& to,
                                   const TweenArgs& args) {
    auto r = make(obj, TweenKind::Value, Method::Value, args);
    r->valueType = type;
    r->valueFrom = from;
    r->valueTo = to;
    r->amount = type == ValueType::Vec2 ? glm::vec3(0) : glm::vec3(from.x, to.x, 0);
    return r;
}

bool live(const Record& r) {
    GameObject* g = r.obj.get();
    return !r.finished && g && !g->destroyPending();
}

} // namespace

TweenId Tween::ScaleTo(GameObject* obj, const glm::vec3& scale, const TweenArgs& args) {
    return issue(withVector(obj, TweenKind::Scale, Method::To, scale, args));
}
TweenId Tween::ScaleTo(GameObject* obj, const TweenArgs& args) {
    return issue(withArgAxes(obj, TweenKind::Scale, Method::To, args));
}
TweenId Tween::ScaleFrom(GameObject* obj, const glm::vec3& scale, const TweenArgs& args) {
    return issue(withVector(obj, TweenKind::Scale, Method::From, scale, args));
}
TweenId Tween::ScaleFrom(GameObject* obj, const TweenArgs& args) {
    return issue(withArgAxes(obj, TweenKind::Scale, Method::From, args));
}
TweenId Tween::MoveTo(GameObject* obj, const glm::vec3& position, const TweenArgs& args) {
    return issue(withVector(obj, TweenKind::Move, Method::To, position, args));
}
TweenId Tween::MoveTo(GameObject* obj, const TweenArgs& args) {
    return issue(withArgAxes(obj, TweenKind::Move, Method::To, args));
}
TweenId Tween::MoveBy(GameObject* obj, const glm::vec3& amount, const TweenArgs& args) {
    return issue(withVector(obj, TweenKind::Move, Method::By, amount, args));
}
TweenId Tween::MoveFrom(GameObject* obj, const glm::vec3& position, const TweenArgs& args) {
    return issue(withVector(obj, TweenKind::Move, Method::From, position, args));
}
TweenId Tween::MoveFrom(GameObject* obj, const TweenArgs& args) {
    return issue(withArgAxes(obj, TweenKind::Move, Method::From, args));
}
TweenId Tween::RotateFrom(GameObject* obj, const glm::vec3& eulerDegrees, const TweenArgs& args) {
    return issue(withVector(obj, TweenKind::Rotate, Method::From, eulerDegrees, args));
}
TweenId Tween::RotateFrom(GameObject* obj, const TweenArgs& args) {
    return issue(withArgAxes(obj, TweenKind::Rotate, Method::From, args));
}
TweenId Tween::ShakeRotation(GameObject* obj, const glm::vec3& amount, const TweenArgs& args) {
    return issue(withVector(obj, TweenKind::Shake, Method::Shake, amount, args));
}

TweenId Tween::ValueTo(GameObject* obj, float from, float to, const TweenArgs& args) {
    return issue(valueTween(obj, ValueType::Float, {from, 0}, {to, 0}, args));
}
TweenId Tween::ValueTo(GameObject* obj, int from, int to, const TweenArgs& args) {
    return issue(valueTween(obj, ValueType::Int, {float(from), 0}, {float(to), 0}, args));
}
TweenId Tween::ValueTo(GameObject* obj, const glm::vec2& from, const glm::vec2& to, const TweenArgs& args) {
    return issue(valueTween(obj, ValueType::Vec2, from, to, args));
}

void Tween::Stop(TweenId id) {
    for (auto& r : records())
        if (r->id == id) r->finished = true;
}

bool Tween::IsRunning(TweenId id) {
    for (auto& r : records())
        if (r->id == id) return live(*r);
    return false;
}

void Tween::Stop(GameObject* obj) {
    for (auto& r : records())
        if (r->obj.get() == obj) r->finished = true;
}

void Tween::StopAll() {
    for (auto& r : records()) r->finished = true;
    records().clear();
}

std::size_t Tween::Count(GameObject* obj) {
    std::size_t n = 0;
    for (auto& r : records())
        if (live(*r) && (!obj || r->obj.get() == obj)) ++n;
    return n;
}

std::vector<TweenInfo> Tween::Of(GameObject* obj) {
    std::vector<TweenInfo> out;
    for (auto& r : records()) {
        if (!live(*r) || r->obj.get() != obj) continue;
        TweenInfo i;
        i.id = r->id;
        i.kind = r->kind;
        i.method = methodName(r->method);
        i.args = r->args;
        i.started = r->started;
        i.duration = r->started ? r->duration : r->args.time;
        i.amount = r->amount;
        out.push_back(std::move(i));
    }
    return out;
}

void Tween::UpdateAll() {
    auto& list = records();
    // Callbacks may issue or stop tweens: new ones wait for the next update, and the list is
    // only compacted here, after the walk.
    const std::size_t n = list.size();
    updating() = true;
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        std::shared_ptr<Record> r = list[i];
        if (!live(*r)) {
            r->finished = true;
            continue;
        }
        advance(*r);
    }
    updating() = false;
    compact();
}

} // namespace gs
