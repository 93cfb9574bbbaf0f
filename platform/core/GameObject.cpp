/*
 * Implements an object as an owner of components with a place in the Transform tree. Parents and
 * children are found through transform_, while the world keeps the list of objects that the Find
 * functions search and carries out activation. Messages end in sendTo, which calls a reflected
 * method on each component that has it. Receivers may change the tree or the component list, so
 * the targets are collected as Ref handles before the first call.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"

namespace gs {

// The Transform is put in directly, not through attach(), so no Awake is called from here. Its
// gameObject_ is set before the world hears of it, and transform_ stays a plain pointer into
// components_, which owns it.
GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
    World::get().registerObject(this);
    World::get().registerComponent(transform_);
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) { return new GameObject(std::move(name)); }

std::vector<GameObject*> GameObject::childObjects() const {
    std::vector<GameObject*> out;
    out.reserve(transform_->children().size());
    for (Transform* t : transform_->children()) out.push_back(t->gameObject());
    return out;
}

GameObject* GameObject::parentObject() const { return transform_->parent() ? transform_->parent()->gameObject() : nullptr; }

// Walks from the object to the root and prepends each name, giving for example "Canvas/Menu/Play".
std::string GameObject::path() const {
    std::string p = name_;
    for (Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
    return p;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    World::get().registerComponent(raw);
    // While the world is building, the hooks are held back, because fields and other objects may
    // not be set yet. Otherwise the component gets Awake, OnEnable and OnActiveChanged here, in
    // that order.
    if (activeInHierarchy_ && !World::get().building()) {
        World::get().awakenComponent(raw);
        // Awake may have disabled the behaviour or asked for the object's destruction, so both are
        // tested after it has run.
        if (auto* b = dynamic_cast<Behaviour*>(raw); b && b->enabled() && !destroyPending()) b->OnEnable();
        raw->OnActiveChanged(true);
    }
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.factory) {
        Log::error("core", "cannot add component " + type.name + ": it is abstract");
        return nullptr;
    }
    auto c = type.factory();
    // Taken before the move, which leaves c empty.
    Component* raw = c.get();
    attach(std::move(c));
    return raw;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* t = TypeRegistry::instance().find(typeName);
    if (!t) {
        Log::error("core", "unknown component type '" + std::string(typeName) + "'");
        return nullptr;
    }
    return AddComponent(*t);
}

// isA also accepts derived types, so asking for a base type returns the first component in the
// list that derives from it.
Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (c->type().isA(type)) return c.get();
    return nullptr;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* t = TypeRegistry::instance().find(typeName);
    return t ? GetComponent(*t) : nullptr;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    bool parentActive = !transform_->parent() || transform_->parent()->gameObject()->activeInHierarchy();
    bool now = value && parentActive;
    // The world is called only if the effective state changes. Under an inactive parent,
    // SetActive(true) sets activeSelf_, but now stays false and no hook runs.
    if (now != activeInHierarchy_) World::get().activate(this, now);
}

// Stores the flag and calls no hooks; use SetActive to switch an object on or off.
void GameObject::setActiveInHierarchy(bool value) { activeInHierarchy_ = value; }

bool GameObject::sendTo(std::string_view method, const Value& arg) {
    bool answered = false;
    // Receivers may add or remove components; walk a snapshot guarded by handles.
    std::vector<Ref<Component>> snapshot;
    snapshot.reserve(components_.size());
    for (auto& c : components_) snapshot.emplace_back(c.get());
    for (auto& ref : snapshot) {
        Component* c = ref.get();
        if (!c) continue;
        const MethodInfo* m = c->type().findMethod(method);
        if (!m) continue;
        // Having the method counts as an answer, even if the argument is missing or the call
        // fails. Those cases log their own error, and the caller does not add "no receiver" to it.
        answered = true;
        ValueList args;
        // A method without parameters is called without the argument, even when the sender gave
        // one.
        if (!m->params.empty()) {
            if (arg.empty()) {
                Log::error("core", "message " + std::string(method) + " to " + path() + " needs an argument");
                continue;
            }
            args.push_back(arg);
        }
        Value result;
        std::string err;
        if (!m->invoke(c, args, result, err)) Log::error("core", "message " + std::string(method) + " to " + path() + ": " + err);
    }
    return answered;
}

void GameObject::SendMessage(std::string_view method, const Value& arg, bool requireReceiver) {
    // An inactive object receives nothing, so a required message to it is logged as unanswered.
    bool answered = activeInHierarchy_ && sendTo(method, arg);
    if (!answered && requireReceiver) Log::error("core", "SendMessage " + std::string(method) + " has no receiver on " + path());
}

void GameObject::SendMessageUpwards(std::string_view method, const Value& arg, bool requireReceiver) {
    bool answered = false;
    std::vector<Ref<GameObject>> chain;
    // Starts with the object itself and goes up to the root. The chain is fixed here, so a
    // receiver that reparents something does not alter who is asked.
    for (Transform* t = transform_; t; t = t->parent()) chain.emplace_back(t->gameObject());
    for (auto& g : chain)
        if (g && g->activeInHierarchy_ && g->sendTo(method, arg)) answered = true;
    if (!answered && requireReceiver)
        Log::error("core", "SendMessageUpwards " + std::string(method) + " has no receiver on " + path());
}

void GameObject::BroadcastMessage(std::string_view method, const Value& arg, bool requireReceiver) {
    bool answered = false;
    std::vector<Ref<GameObject>> all;
    std::vector<Transform*> stack{transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        all.emplace_back(t->gameObject());
        // Pushed in reverse so that the stack yields children in their own order, parents first.
        // With children A and B, and A1 under A, the order is self, A, A1, B.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    // Activity is tested at delivery, so an object switched off by an earlier receiver is skipped.
    for (auto& g : all)
        if (g && g->activeInHierarchy_ && g->sendTo(method, arg)) answered = true;
    if (!answered && requireReceiver)
        Log::error("core", "BroadcastMessage " + std::string(method) + " has no receiver on " + path());
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    // A slash switches to comparing the full path from the root: "Menu/Play" does not find
    // "Canvas/Menu/Play", while plain "Play" does.
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    for (GameObject* g : World::get().objects()) {
        if (!g->activeInHierarchy_ || g->destroyPending()) continue;
        if (isPath ? g->path() == nameOrPath : g->name_ == nameOrPath) return g;
    }
    return nullptr;
}

// Objects waiting for destruction are still in the world's list until it takes effect, so they are
// filtered out here.
GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* g : World::get().objects())
        if (g->activeInHierarchy_ && !g->destroyPending() && g->tag_ == tag) return g;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* g : World::get().objects())
        if (g->activeInHierarchy_ && !g->destroyPending() && g->tag_ == tag) out.push_back(g);
    return out;
}

} // namespace gs
