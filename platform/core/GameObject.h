#pragma once
// A named object of a scene: tag, layer, active flag, an ordered list of components, the first
// of which is always its Transform.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Value.h"

namespace gs {

class Component;
class Transform;
class TypeInfo;

class GameObject : public Object {
public:
    // Creates an active object at the root of the current scene. Lifecycle calls of components
    // added later run at once unless a scene or template is being built.
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    static GameObject* Create(std::string name = "GameObject");

    const std::string& name() const { return name_; }
    void name(std::string value) { name_ = std::move(value); }
    const std::string& tag() const { return tag_; }
    void tag(std::string value) { tag_ = std::move(value); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void layer(int value) {
        if (value != layer_) ++layerChanges_;
        layer_ = value;
    }
    // Counts layer changes of all objects, so that caches keyed by layer (physics filtering)
    // look for changed layers only when there was one.
    static unsigned layerChanges() { return layerChanges_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    Transform* transform() const { return transform_; }

    // The objects's path from its root, names joined with '/'.
    std::string path() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    Component* AddComponent(const TypeInfo& type);
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    Component* GetComponent(const TypeInfo& type) const;
    Component* GetComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Messages by name. An optional message nobody answers is dropped; a required one logs an
    // error. Inactive objects receive nothing.
    void SendMessage(std::string_view method, const Value& arg = {}, bool requireReceiver = true);
    void SendMessageUpwards(std::string_view method, const Value& arg = {}, bool requireReceiver = true);
    void BroadcastMessage(std::string_view method, const Value& arg = {}, bool requireReceiver = true);

    // Finding objects: by name among active objects, by path ("Canvas/HUD/Btn_Fire"), by tag.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    int sceneHandle() const { return scene_; }
    std::vector<GameObject*> childObjects() const;
    GameObject* parentObject() const;

private:
    friend class World;
    friend class Transform;
    void attach(std::unique_ptr<Component> c);
    bool sendTo(std::string_view method, const Value& arg);
    void setActiveInHierarchy(bool value);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline unsigned layerChanges_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    int scene_ = 0;
    std::size_t worldIndex_ = std::size_t(-1);
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace gs

#include "platform/core/Transform.h"

namespace gs {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* c = GetComponent<T>()) return c;
    for (GameObject* child : childObjects())
        if (auto* c = child->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (auto* c : GetComponents<T>()) out.push_back(c);
    for (GameObject* child : childObjects()) {
        auto more = child->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parentObject())
        if (auto* c = g->GetComponent<T>()) return c;
    return nullptr;
}

} // namespace gs
