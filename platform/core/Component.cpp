/*
 * Gives components their by-name calls and behaviours their delayed calls and routines. Nothing is
 * scheduled here: a method name is resolved through type() to a MethodInfo, and the world holds
 * the pending calls and routines under the behaviour that asked for them. Messages and identity
 * are forwarded to the owning object, so a component has to be attached to a GameObject before
 * those calls are used.
 */
#include "platform/core/Component.h"

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"

namespace gs {

namespace {
// Nothing here deletes the TypeInfo, so the reference returned, and the base pointers of derived
// types, stay usable until the program ends. The typeid(void) is a placeholder that Behaviour
// replaces below.
const TypeInfo& rootType(const char* name, const TypeInfo* base) {
    auto* t = new TypeInfo;
    t->name = name;
    t->base = base;
    t->cppType = typeid(void);
    TypeRegistry::instance().add(t);
    return *t;
}
} // namespace

const TypeInfo& Component::StaticType() {
    static const TypeInfo& t = rootType("Component", nullptr);
    return t;
}

const TypeInfo& Behaviour::StaticType() {
    // The lambda runs once, on the first call. Asking for Component::StaticType() inside it gets
    // the base registered before Behaviour. The const_cast is legal because rootType creates the
    // object non-const.
    static const TypeInfo& t = []() -> const TypeInfo& {
        auto& info = const_cast<TypeInfo&>(rootType("Behaviour", &Component::StaticType()));
        info.cppType = typeid(Behaviour);
        TypeBuilder<Behaviour> b(info);
        // The casts pick the getter and the setter out of the overloads named enabled. The setter
        // is passed, not the field, because it is what informs the world.
        b.property("enabled", static_cast<bool (Behaviour::*)() const>(&Behaviour::enabled),
                   static_cast<void (Behaviour::*)(bool)>(&Behaviour::enabled));
        (void)b;
        return info;
    }();
    return t;
}

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

// False covers both an unknown name and a call that failed; only the error text tells them apart.
// The result is written on success alone, so a caller's old value survives a failure.
bool Component::callMethod(std::string_view method, const ValueList& args, Value* result, std::string* error) {
    const MethodInfo* m = type().findMethod(method);
    if (!m) {
        if (error) *error = "no method " + std::string(method) + " on " + type().name;
        return false;
    }
    Value r;
    std::string err;
    if (!m->invoke(this, args, r, err)) {
        if (error) *error = err;
        return false;
    }
    if (result) *result = std::move(r);
    return true;
}

void Component::SendMessage(std::string_view method, const Value& arg, bool require) {
    gameObject_->SendMessage(method, arg, require);
}
void Component::SendMessageUpwards(std::string_view method, const Value& arg, bool require) {
    gameObject_->SendMessageUpwards(method, arg, require);
}
void Component::BroadcastMessage(std::string_view method, const Value& arg, bool require) {
    gameObject_->BroadcastMessage(method, arg, require);
}

Behaviour::~Behaviour() = default;

void Behaviour::enabled(bool value) {
    // Setting the same value again must not reach the world, which is told of real changes only.
    // The field is written first, so code reached from the notification reads the new state.
    if (enabled_ == value) return;
    enabled_ = value;
    World::get().componentEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject() && gameObject()->activeInHierarchy(); }

void Behaviour::Invoke(std::string_view method, float delay) {
    const MethodInfo* m = type().findMethod(method);
    if (!m) {
        Log::error("core", "Invoke: " + type().name + " has no method " + std::string(method));
        return;
    }
    // The last argument is the repeat interval, and -1 marks a single call. The name was resolved
    // above, so a misspelt one is logged at once and not when the delay ends.
    World::get().scheduleInvoke(this, m, delay, -1.0f);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float every) {
    const MethodInfo* m = type().findMethod(method);
    if (!m) {
        Log::error("core", "InvokeRepeating: " + type().name + " has no method " + std::string(method));
        return;
    }
    World::get().scheduleInvoke(this, m, delay, every);
}

void Behaviour::CancelInvoke() { World::get().cancelInvokes(this, {}); }
void Behaviour::CancelInvoke(std::string_view method) {
    // An empty name means every pending call to cancelInvokes, as the overload above uses it;
    // without this check an empty argument would cancel them all.
    if (!method.empty()) World::get().cancelInvokes(this, method);
}
bool Behaviour::IsInvoking() const { return World::get().isInvoking(this, {}); }
bool Behaviour::IsInvoking(std::string_view method) const { return World::get().isInvoking(this, method); }

CoroutineHandle Behaviour::StartCoroutine(Coroutine routine) { return World::get().startRoutine(this, std::move(routine)); }

CoroutineHandle Behaviour::StartCoroutine(std::string_view method) {
    const MethodInfo* m = type().findMethod(method);
    if (!m) {
        Log::error("core", "StartCoroutine: " + type().name + " has no routine " + std::string(method));
        return nullptr;
    }
    Value r;
    std::string err;
    if (!m->invoke(this, {}, r, err)) Log::error("core", "StartCoroutine " + std::string(method) + ": " + err);
    // Null is returned even on success, so a routine started by name cannot be handed to
    // StopCoroutine later.
    return nullptr;
}

void Behaviour::StopCoroutine(const CoroutineHandle& routine) { World::get().stopRoutine(routine); }
void Behaviour::StopAllCoroutines() { World::get().stopRoutines(this); }

// For a component that is no behaviour the routine is destroyed on return without having run a
// line, because its promise suspends at the start.
void startRoutine(Component* self, Coroutine routine) {
    if (auto* b = dynamic_cast<Behaviour*>(self))
        b->StartCoroutine(std::move(routine));
    else
        Log::error("core", "routines run only on behaviours");
}

} // namespace gs
