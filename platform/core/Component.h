#pragma once
// Components give objects their behaviour. Component is the data-only base (Transform, colliders,
// renderers); Behaviour adds the enabled switch and the lifecycle calls the world makes.
//
// The lifecycle every component may rely on:
//
// - Building. A scene or template creates all its objects and sets every field first; then
//   OnBuilt runs once on each of its components, active or not. References to other objects
//   of the same scene are already valid there.
// - Awake, OnEnable. For every object active in the hierarchy, in file order (parents before
//   children), each component gets Awake, then each behaviour OnEnable. An object inactive at
//   load gets them when it is first activated; Awake runs once in a component's life.
// - Start. Once, just before the behaviour's first Update, in the first frame in which it is
//   enabled and its object active: every object of a scene exists before any Start runs.
// - The frame. Input, fixed physics steps (FixedUpdate, then trigger calls), Update, delayed
//   calls that are due, coroutines, animation and its events, LateUpdate, tweens, drawing, and
//   last the destructions of the frame. Disabling a behaviour (enabled(false)) stops its Update,
//   FixedUpdate and LateUpdate, not its coroutines or delayed calls.
// - Deactivation. SetActive(false) calls OnDisable on the behaviours of the object and of its
//   active descendants and stops their coroutines; delayed calls keep running. SetActive(true)
//   calls OnEnable again (Awake only the first time).
// - Destruction. Destroy takes effect at the end of the frame (or after a delay of game time):
//   OnDisable, then OnDestroy, its children too; handles to the object or its components then
//   compare equal to null. A component must not keep raw pointers to other objects across
//   frames: it keeps Ref handles.
// - Time. Delayed calls, coroutine waits and delayed destructions count scaled time, so they
//   stand still at time scale 0. Nothing here reads the wall clock: a seeded run replays.

#include <string>
#include <string_view>

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"

namespace gs {

class GameObject;
class Transform;
class TypeInfo;
class Collider;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Reflection (see Reflection.h): every component type declares its TypeInfo.
    virtual const TypeInfo& type() const = 0;
    static const TypeInfo& StaticType();

    // Calls a reflected method of this component by name. Returns false when the type has no
    // method of that name.
    bool callMethod(std::string_view method, const ValueList& args, Value* result = nullptr, std::string* error = nullptr);

    // Short cuts to the object's messaging, as game code expects them on components.
    void SendMessage(std::string_view method, const Value& arg = {}, bool requireReceiver = true);
    void SendMessageUpwards(std::string_view method, const Value& arg = {}, bool requireReceiver = true);
    void BroadcastMessage(std::string_view method, const Value& arg = {}, bool requireReceiver = true);

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Lifecycle hooks. Components that are not behaviours still hear Awake and OnDestroy, which
    // lets platform components (colliders, renderers) register with their subsystem.
    virtual void Awake() {}
    virtual void OnDestroy() {}
    // Called when the object becomes active or inactive in the hierarchy (after OnEnable /
    // before OnDisable of behaviours). Platform components use it to join or leave their system.
    virtual void OnActiveChanged(bool /*activeInHierarchy*/) {}
    // Called once for every component of a scene or template that has just been built, active
    // or not, after all its objects and fields exist and before any Awake. Layout that must be
    // in place before anyone reads a position (a tween on a page still hidden) belongs here.
    virtual void OnBuilt() {}
    // Physics reports trigger contacts to every component of both objects.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
};

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void enabled(bool value);
    bool isActiveAndEnabled() const;

    static const TypeInfo& StaticType();

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationFocus(bool /*focus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Delayed calls by name: they count scaled time, run while the object is inactive and are
    // lost when the component is destroyed.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float every);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // Routines: see Coroutine.h. Starting one by name calls a reflected method that returns
    // a Coroutine.
    CoroutineHandle StartCoroutine(Coroutine routine);
    CoroutineHandle StartCoroutine(std::string_view method);
    void StopCoroutine(const CoroutineHandle& routine);
    void StopAllCoroutines();

protected:
    Behaviour() = default;

private:
    friend class World;
    bool enabled_ = true;
    bool started_ = false;
    bool inStartList_ = false;
    std::size_t updateIndex_ = std::size_t(-1);
};

} // namespace gs

#include "platform/core/GameObject.h"

namespace gs {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
} // namespace gs
