#pragma once
// An animator's state machine as data: parameters, states (a clip, or a blend of clips along a
// float parameter) and transitions keyed by parameter conditions, with cross-fade times.
//
// From content/animators/NAME.json, or built in code and registered by name:
//   {"parameters": [{"name": "AnimCount", "type": "int"}, {"name": "grounded", "type": "bool", "default": true},
//                   {"name": "speed", "type": "float"}],
//    "defaultState": "idle",
//    "states": [{"name": "idle", "clip": "zombie_idle"},
//               {"name": "walk1", "clip": "zombie_walk1", "speed": 1.2},
//               {"name": "move", "blend": {"parameter": "speed",
//                                          "children": [{"clip": "idle", "threshold": 0}, {"clip": "run", "threshold": 8}]}}],
//    "transitions": [{"from": "*", "to": "walk1", "conditions": [["AnimCount", "==", 5]], "duration": 0.25},
//                    {"from": "attack", "to": "idle", "exitTime": 1.0, "duration": 0.1}]}
// "from": "*" (or leaving it out) is any state. Conditions: [name, op, value] with op one of
// ==, !=, >, <; [name] or [name, true|false] for bools and triggers.

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace gs {

struct AnimatorParameterDef {
    enum class Type { Float, Int, Bool, Trigger };
    std::string name;
    Type type = Type::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0.0f;
};

struct AnimatorTransitionDef {
    std::string from; // empty: any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.25f; // seconds of cross-fade
    bool hasExitTime = false;
    float exitTime = 1.0f; // share of the source state played before leaving
    float offset = 0.0f;   // where the new state starts, as a share of its length
    bool canTransitionToSelf = false;
};

struct BlendChildDef {
    ClipPtr clip;
    std::string clipName;
    float threshold = 0.0f;
};

struct AnimatorStateDef {
    std::string name;
    ClipPtr clip;
    std::string clipName;
    float speed = 1.0f;
    std::string speedParameter; // multiplies `speed` when set
    std::string blendParameter;
    std::vector<BlendChildDef> blend; // by ascending threshold
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameterDef> parameters;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;
    std::string defaultState;

    int stateIndex(const std::string& state) const;
    int parameterIndex(const std::string& parameter) const;

    // Building in code.
    AnimatorController& AddParameter(const std::string& parameter, AnimatorParameterDef::Type type);
    AnimatorController& AddState(const std::string& state, ClipPtr clip, float speed = 1.0f);
    AnimatorController& AddTransition(AnimatorTransitionDef t);

    static std::shared_ptr<const AnimatorController> Find(const std::string& name);
    static void Register(std::shared_ptr<const AnimatorController> controller);
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, const std::string& name, std::string* error);
    static void ClearLibrary();
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

template <>
struct Codec<ControllerPtr> {
    static constexpr ValueKind kind = ValueKind::String;
    static std::string typeName() { return "AnimatorController"; }
    static Value get(const ControllerPtr& c) { return c ? c->name : std::string("null"); }
    static bool set(ControllerPtr& out, const Value& v, std::string& err);
    static bool load(ControllerPtr& out, const nlohmann::json& j, const LoadContext& ctx, std::string& err);
    static bool parse(std::string_view text, Value& out, std::string&) {
        out = std::string(text);
        return true;
    }
};

} // namespace gs
