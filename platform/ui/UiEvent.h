#pragma once
// Handlers bound to UI events in scene data (a button's onClick, a hold button's pointer down
// and up): each call names a target object, a component type on it, a reflected method and the
// argument to pass. The argument is taken from the field that matches the method's parameter
// (stringArgument for a string, intArgument for an int, ...); "dynamic" passes the event's own
// value instead (a scroll bar's new value). Component "GameObject" with method "SetActive"
// switches the target object itself.
//
//   "onClick": [{"target": {"ref": 12}, "component": "InGameUIHandler", "method": "OnBtnClick",
//                "stringArgument": "Btn_Pause"}]
//
// Code can add listeners at run time too (AddListener).

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace gs {

struct PersistentCall {
    GS_STRUCT(PersistentCall)
    Ref<GameObject> target;
    std::string component;
    std::string method;
    std::string stringArgument;
    int intArgument = 0;
    float floatArgument = 0.0f;
    bool boolArgument = false;
    Ref<GameObject> objectArgument;
    bool dynamic = false;
};

class UiEvent {
public:
    std::vector<PersistentCall> calls;

    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return int(listeners_.size()); }

    // Runs the bound calls in order, then the listeners. `source` names the widget in log lines
    // about calls that cannot be made.
    void Invoke(const std::string& source, const Value& dynamicArgument = {}) const;

private:
    std::vector<std::function<void()>> listeners_;
};

// In scene data an event is the array of its calls.
template <>
struct Codec<UiEvent> {
    static constexpr ValueKind kind = ValueKind::List;
    static std::string typeName() { return "UiEvent"; }
    static Value get(const UiEvent& e) { return Codec<std::vector<PersistentCall>>::get(e.calls); }
    static bool set(UiEvent& out, const Value& v, std::string& err) {
        return Codec<std::vector<PersistentCall>>::set(out.calls, v, err);
    }
    static bool load(UiEvent& out, const nlohmann::json& j, const LoadContext& ctx, std::string& err) {
        return Codec<std::vector<PersistentCall>>::load(out.calls, j, ctx, err);
    }
    static bool parse(std::string_view, Value&, std::string& err) {
        err = "event bindings cannot be typed in";
        return false;
    }
};

// A copied event's calls aim at the copies of their targets (and object arguments).
template <>
struct RefWalk<UiEvent> {
    static constexpr bool holdsRefs = true;
    static void remap(UiEvent& e, const RefRemap& fn) { RefWalk<std::vector<PersistentCall>>::remap(e.calls, fn); }
};

} // namespace gs
