/*
 * Runs the handlers of a UI event: first the calls bound in scene data, then the listeners added
 * by code. Each bound call is resolved by name when the event fires, from target object to
 * component to reflected method. A step that fails is logged with the widget's name and ends that
 * call only, so the remaining handlers still run.
 */
#include "platform/ui/UiEvent.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace gs {

GS_REGISTER_STRUCT(PersistentCall)

void PersistentCall::Reflect(TypeBuilder<PersistentCall>& t) {
    t.field("target", &PersistentCall::target)
        .field("component", &PersistentCall::component)
        .field("method", &PersistentCall::method)
        .field("stringArgument", &PersistentCall::stringArgument)
        .field("intArgument", &PersistentCall::intArgument)
        .field("floatArgument", &PersistentCall::floatArgument)
        .field("boolArgument", &PersistentCall::boolArgument)
        .field("objectArgument", &PersistentCall::objectArgument)
        .field("dynamic", &PersistentCall::dynamic);
}

namespace {

// The kind comes from the method's parameter and selects the stored field. A dynamic call whose
// event brought no value falls back to that field too; a kind with no field gives an empty value.
Value argumentFor(const PersistentCall& c, ValueKind kind, const Value& dynamicArgument) {
    if (c.dynamic && !dynamicArgument.empty()) return dynamicArgument;
    switch (kind) {
        case ValueKind::String: return c.stringArgument;
        case ValueKind::Int:
        case ValueKind::Enum: return c.intArgument;
        case ValueKind::Float: return c.floatArgument;
        case ValueKind::Bool: return c.boolArgument;
        case ValueKind::Object: return ObjectValue{Ref<Object>(static_cast<Object*>(c.objectArgument.get()))};
        default: return {};
    }
}

void call(const PersistentCall& c, const std::string& source, const Value& dynamicArgument) {
    GameObject* target = c.target.get();
    if (!target) {
        Log::error("ui", source + ": a bound call to " + c.component + "." + c.method + " has no target object");
        return;
    }
    // The object itself is not among its components, so this name is handled before the lookup. An
    // event value that isn't a bool leaves boolArgument in charge.
    if (c.component == "GameObject") {
        if (c.method == "SetActive")
            target->SetActive(c.dynamic && dynamicArgument.is<bool>() ? dynamicArgument.as<bool>() : c.boolArgument);
        else
            Log::error("ui", source + ": GameObject has no bindable method " + c.method);
        return;
    }
    Component* comp = target->GetComponent(c.component);
    if (!comp) {
        Log::error("ui", source + ": object " + target->path() + " has no component " + c.component + " for " + c.method);
        return;
    }
    const MethodInfo* m = comp->type().findMethod(c.method);
    if (!m) {
        Log::error("ui", source + ": " + c.component + " has no method " + c.method);
        return;
    }
    ValueList args;
    // At most one argument is passed, shaped by the first parameter; a method without parameters
    // gets an empty list and the stored arguments are ignored.
    if (!m->params.empty()) args.push_back(argumentFor(c, m->params[0], dynamicArgument));
    std::string err;
    if (!comp->callMethod(c.method, args, nullptr, &err))
        Log::error("ui", source + ": calling " + c.component + "." + c.method + " failed: " + err);
}

} // namespace

void UiEvent::Invoke(const std::string& source, const Value& dynamicArgument) const {
    // Copies: a handler may rebind or destroy the widget that owns this event.
    auto bound = calls;
    // Because the round runs on copies, listeners added or removed by a handler take effect from
    // the next Invoke.
    auto fns = listeners_;
    for (const auto& c : bound) call(c, source, dynamicArgument);
    for (const auto& f : fns) f();
}

} // namespace gs
