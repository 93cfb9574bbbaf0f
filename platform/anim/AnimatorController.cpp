/*
 * Builds animator controllers from JSON or from chained calls in code, and keeps finished ones in
 * a process-wide library keyed by name. Find looks there first and on a miss reads the animator's
 * JSON file, parses it and hands the document to FromJson, which turns it into parameter, state
 * and transition records. Names that could not be loaded are remembered as well, until Register or
 * ClearLibrary lifts them. The codec at the end lets a field hold a controller: a string goes
 * through Find, while a JSON object is built on the spot and stays out of the library.
 */
#include "platform/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include "platform/core/Codec.h"
#include "platform/core/ContentFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/io/JsonReader.h"

namespace gs {

namespace {
// A name sits in `missing` after a failed load, so that asking for it again costs a set lookup
// instead of another file read and another log line.
struct Library {
    std::map<std::string, ControllerPtr> controllers;
    std::set<std::string> missing;
};
// Function-local static: the library is built on first use, so code that registers controllers
// during static initialization does not depend on the order of source files.
Library& library() {
    static Library l;
    return l;
}

// Matches the exact lower-case words and leaves `t` untouched on anything else; the caller turns
// false into an error naming the parameter.
bool parseType(const std::string& s, AnimatorParameterDef::Type& t) {
    if (s == "float")
        t = AnimatorParameterDef::Type::Float;
    else if (s == "int")
        t = AnimatorParameterDef::Type::Int;
    else if (s == "bool")
        t = AnimatorParameterDef::Type::Bool;
    else if (s == "trigger")
        t = AnimatorParameterDef::Type::Trigger;
    else
        return false;
    return true;
}

// The array's length picks the form. ["AnimCount", "==", 5] has three entries and gives Equals
// with threshold 5; ["grounded", false] has two and gives IfNot; ["hit"] alone means If. On
// failure `out` may already hold the parameter name, so callers must drop it.
bool parseCondition(const nlohmann::json& c, AnimatorCondition& out, std::string& err) {
    if (c.is_array() && !c.empty() && c[0].is_string()) {
        out.parameter = c[0].get<std::string>();
        if (c.size() == 1) return out.mode = AnimatorCondition::Mode::If, true;
        if (c.size() == 2 && c[1].is_boolean()) {
            out.mode = c[1].get<bool>() ? AnimatorCondition::Mode::If : AnimatorCondition::Mode::IfNot;
            return true;
        }
        if (c.size() == 3 && c[1].is_string() && codec::jsonFloat(c[2], out.threshold)) {
            std::string op = c[1].get<std::string>();
            if (op == "==")
                out.mode = AnimatorCondition::Mode::Equals;
            else if (op == "!=")
                out.mode = AnimatorCondition::Mode::NotEqual;
            else if (op == ">")
                out.mode = AnimatorCondition::Mode::Greater;
            else if (op == "<")
                out.mode = AnimatorCondition::Mode::Less;
            else
                return err = "unknown condition operator '" + op + "'", false;
            return true;
        }
    }
    err = "a condition is [name], [name, true|false] or [name, op, number], got " + c.dump();
    return false;
}
} // namespace

// Linear search; with duplicate names the first state wins, and -1 means there is none.
int AnimatorController::stateIndex(const std::string& state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return int(i);
    return -1;
}

int AnimatorController::parameterIndex(const std::string& parameter) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return int(i);
    return -1;
}

AnimatorController& AnimatorController::AddParameter(const std::string& parameter, AnimatorParameterDef::Type type) {
    AnimatorParameterDef p;
    p.name = parameter;
    p.type = type;
    parameters.push_back(p);
    return *this;
}

AnimatorController& AnimatorController::AddState(const std::string& state, ClipPtr clip, float speed) {
    AnimatorStateDef s;
    s.name = state;
    // The name is read before the next line moves the pointer out of `clip`. A null clip is
    // accepted and leaves the name empty.
    s.clipName = clip ? clip->name() : std::string();
    s.clip = std::move(clip);
    s.speed = speed;
    states.push_back(std::move(s));
    // The first state added becomes the default, the same fallback FromJson uses when the document
    // names none.
    if (defaultState.empty()) defaultState = state;
    return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransitionDef t) {
    transitions.push_back(std::move(t));
    return *this;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, const std::string& name,
                                                                 std::string* error) {
    std::string err;
    // Each error goes out through here, so the message carries the animator's name and the
    // half-built controller is dropped. `error` may be null.
    auto fail = [&](const std::string& e) -> std::shared_ptr<AnimatorController> {
        if (error) *error = "animator '" + name + "': " + e;
        return nullptr;
    };
    if (!j.is_object()) return fail("expected an object");
    auto c = std::make_shared<AnimatorController>();
    c->name = j.value("name", name);
    // contains() has to come first: operator[] on a const json has undefined behaviour for a key
    // that is not there.
    if (j.contains("parameters")) {
        if (!j["parameters"].is_array()) return fail("parameters must be an array");
        for (const auto& p : j["parameters"]) {
            AnimatorParameterDef d;
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) return fail("a parameter needs a name");
            d.name = p["name"].get<std::string>();
            if (!parseType(p.value("type", std::string("float")), d.type))
                return fail("parameter '" + d.name + "': type must be float, int, bool or trigger");
            if (p.contains("default")) {
                const auto& v = p["default"];
                // A default is stored by its JSON kind, not by the declared type. A number fills
                // both the float and the int: 2.7 gives defaultFloat 2.7 and defaultInt 2. The
                // range test comes before the cast because converting a double outside int's range
                // is undefined, so 3e9 is refused.
                if (v.is_boolean())
                    d.defaultBool = v.get<bool>();
                else if (v.is_number() && codec::jsonFloat(v, d.defaultFloat) &&
                         std::fabs(double(d.defaultFloat)) <= double(INT32_MAX)) {
                    d.defaultInt = int(v.get<double>());
                } else
                    return fail("parameter '" + d.name + "': bad default " + v.dump());
            }
            c->parameters.push_back(d);
        }
    }
    if (!j.contains("states") || !j["states"].is_array()) return fail("states must be an array");
    for (const auto& s : j["states"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return fail("a state needs a name");
        AnimatorStateDef d;
        d.name = s["name"].get<std::string>();
        d.speed = s.value("speed", 1.0f);
        d.speedParameter = s.value("speedParameter", std::string());
        // A string only records the clip's name and leaves `clip` null; an object is built here,
        // with the state's name as its fallback name.
        if (s.contains("clip")) {
            if (s["clip"].is_string())
                d.clipName = s["clip"].get<std::string>();
            else if (s["clip"].is_object()) {
                auto clip = AnimationClip::FromJson(s["clip"], d.name, &err);
                if (!clip) return fail(err);
                d.clip = clip;
                d.clipName = clip->name();
            } else
                return fail("state '" + d.name + "': clip must be a name or a clip");
        }
        if (s.contains("blend")) {
            const auto& b = s["blend"];
            if (!b.is_object() || !b.contains("parameter") || !b.contains("children") || !b["children"].is_array())
                return fail("state '" + d.name + "': blend needs a parameter and children");
            d.blendParameter = b["parameter"].get<std::string>();
            for (const auto& ch : b["children"]) {
                BlendChildDef bc;
                bc.clipName = ch.value("clip", std::string());
                bc.threshold = ch.value("threshold", 0.0f);
                d.blend.push_back(bc);
            }
            // Keeps the ascending order the header promises for `blend`, whatever order the
            // document uses: thresholds 8, 0 become 0, 8. Children with equal thresholds may end
            // up in either order.
            std::sort(d.blend.begin(), d.blend.end(),
                      [](const BlendChildDef& a, const BlendChildDef& b2) { return a.threshold < b2.threshold; });
        }
        c->states.push_back(std::move(d));
    }
    // Falls back to the first state, or to an empty name when there are no states. The name is not
    // checked against the state list.
    c->defaultState = j.value("defaultState", c->states.empty() ? std::string() : c->states.front().name);
    if (j.contains("transitions")) {
        if (!j["transitions"].is_array()) return fail("transitions must be an array");
        for (const auto& t : j["transitions"]) {
            if (!t.is_object() || !t.contains("to") || !t["to"].is_string()) return fail("a transition needs a target state");
            AnimatorTransitionDef d;
            d.from = t.value("from", std::string());
            // "*" and a missing "from" both end up as the empty string, the one form that stands
            // for any state.
            if (d.from == "*") d.from.clear();
            d.to = t["to"].get<std::string>();
            // Each key is paired with the address of its field, so both share one check. An absent
            // key keeps the default from the struct.
            for (auto [key, field] : {std::pair{"duration", &d.duration}, std::pair{"offset", &d.offset}})
                if (t.contains(key) && !codec::jsonFloat(t[key], *field))
                    return fail(std::string("transition ") + key + " must be a number in float range, got " + t[key].dump());
            d.canTransitionToSelf = t.value("canTransitionToSelf", false);
            // The presence of the key is what switches the exit time on; without it exitTime keeps
            // its default and hasExitTime stays false.
            if (t.contains("exitTime")) {
                d.hasExitTime = true;
                if (!codec::jsonFloat(t["exitTime"], d.exitTime))
                    return fail("exitTime must be a number in float range, got " + t["exitTime"].dump());
            }
            if (t.contains("conditions")) {
                if (!t["conditions"].is_array()) return fail("conditions must be an array");
                for (const auto& cj : t["conditions"]) {
                    AnimatorCondition cond;
                    if (!parseCondition(cj, cond, err)) return fail(err);
                    d.conditions.push_back(cond);
                }
            }
            c->transitions.push_back(std::move(d));
        }
    }
    return c;
}

void AnimatorController::Register(ControllerPtr controller) {
    if (!controller) return;
    // Lifts an earlier failed lookup of this name. It must run before the next line, whose
    // assignment empties `controller`.
    library().missing.erase(controller->name);
    library().controllers[controller->name] = std::move(controller);
}

// Forgets failed names as well, so the next Find reads from disk again. Controllers still held
// elsewhere live on through their shared pointers.
void AnimatorController::ClearLibrary() {
    library().controllers.clear();
    library().missing.clear();
}

ControllerPtr AnimatorController::Find(const std::string& name) {
    Library& lib = library();
    if (auto it = lib.controllers.find(name); it != lib.controllers.end()) return it->second;
    if (lib.missing.count(name)) return nullptr;
    auto path = Paths::contentDir() / "animators" / (name + ".json");
    std::string text;
    if (ContentFile::read(path, text) == ContentFile::Result::Ok) {
        std::string err;
        nlohmann::json j;
        const bool parsed = JsonReader::parse(text, path.string(), j, err);
        auto c = parsed ? FromJson(j, name, &err) : nullptr;
        if (c) {
            // Stored under the name that was asked for, even if the document's own "name" differs,
            // so the same request hits the map next time.
            lib.controllers[name] = c;
            return c;
        }
        // A parse error is logged as it comes, since the reader was given the path; an error from
        // FromJson names only the animator, so the path is put in front.
        Log::error("anim", parsed ? path.string() + ": " + err : err);
    } else {
        Log::warning("anim", "AnimatorController: no animator named '" + name + "'");
    }
    // Reached both for a file that could not be read and for one with bad content.
    lib.missing.insert(name);
    return nullptr;
}

// An empty value, an empty string and "null", the text get() writes for no controller, all clear
// the field. A name that Find cannot load also leaves it null and still counts as success; only a
// value of another type is an error.
bool Codec<ControllerPtr>::set(ControllerPtr& out, const Value& v, std::string& err) {
    if (v.empty()) return out.reset(), true;
    if (!v.is<std::string>()) return err = "expected an animator name", false;
    const std::string& n = v.as<std::string>();
    out = n == "null" || n.empty() ? nullptr : AnimatorController::Find(n);
    return true;
}

bool Codec<ControllerPtr>::load(ControllerPtr& out, const nlohmann::json& j, const LoadContext&, std::string& err) {
    if (j.is_null()) return out.reset(), true;
    if (j.is_string()) {
        out = AnimatorController::Find(j.get<std::string>());
        return true;
    }
    if (j.is_object()) {
        // "inline" is the fallback name for an object without one. On failure `out` keeps its old
        // controller.
        auto c = AnimatorController::FromJson(j, j.value("name", std::string("inline")), &err);
        if (!c) return false;
        out = c;
        return true;
    }
    err = "expected an animator name or object, got " + j.dump();
    return false;
}

} // namespace gs
