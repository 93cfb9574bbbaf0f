/*
 * Builds object trees from template files and copies live ones. Both paths end in a flat list with
 * parents before children, its root at the front. The placed Instantiate and Clone share an order
 * of steps: create everything, set the root's world pose, then call finishBuild, so that whatever
 * runs there sees the object in its final place. Clone first creates all the copies, recording
 * old-to-new pointers in a map, and fills their fields in a second pass that uses it.
 */
#include "platform/data/Templates.h"

#include <filesystem>
#include <unordered_map>

#include "platform/core/ContentFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/data/SceneBuilder.h"

namespace gs {

bool Templates::Exists(const std::string& name) {
    return ContentFile::exists(Paths::contentDir() / "templates" / (name + ".json"));
}

GameObject* Templates::Instantiate(const std::string& name) {
    BuildResult r = SceneBuilder::buildTemplate(name, nullptr);
    if (!r.ok) {
        Log::error("scene", "cannot instantiate '" + name + "': " + r.error);
        return nullptr;
    }
    return r.inOrder.empty() ? nullptr : r.inOrder.front();
}

GameObject* Templates::Instantiate(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                                   Transform* parent) {
    // The false leaves finishing to this function, which calls finishBuild itself once the root
    // has been placed.
    BuildResult r = SceneBuilder::buildTemplate(name, parent, false);
    if (!r.ok || r.inOrder.empty()) {
        Log::error("scene", "cannot instantiate '" + name + "': " + r.error);
        return nullptr;
    }
    GameObject* root = r.inOrder.front();
    root->transform()->position(position);
    root->transform()->rotation(rotation);
    World::get().finishBuild(r.inOrder);
    return root;
}

namespace {

// Returns the value with each reference found in the map swapped for its copy. Lists are rebuilt
// element by element, nested lists included; a reference missing from the map and a value of
// another kind come back unchanged.
Value remap(const Value& v, const std::unordered_map<Object*, Object*>& map) {
    if (v.is<ObjectValue>()) {
        Object* o = v.as<ObjectValue>().object.get();
        auto it = map.find(o);
        if (it != map.end()) return ObjectValue{Ref<Object>(it->second)};
        return v;
    }
    if (v.is<ValueList>()) {
        ValueList out;
        for (auto& e : v.as<ValueList>()) out.push_back(remap(e, map));
        return out;
    }
    return v;
}

// Copies the tree in the order a recursive walk would (parents before children, children in
// order), with a stack of its own so that a deep tree cannot exhaust the call stack.
void copyTree(GameObject* top, Transform* topParent, std::vector<GameObject*>& order,
              std::vector<std::pair<Component*, Component*>>& pairs, std::unordered_map<Object*, Object*>& map) {
    std::vector<std::pair<GameObject*, Transform*>> stack{{top, topParent}};
    while (!stack.empty()) {
        auto [src, parent] = stack.back();
        stack.pop_back();
        GameObject* g = GameObject::Create(src->name());
        g->tag(src->tag());
        g->layer(src->layer());
        // Parented before the local pose is set, so the values copied below are read relative to
        // the new parent.
        if (parent) g->transform()->SetParent(parent, false);
        g->transform()->localPosition(src->transform()->localPosition());
        g->transform()->localRotation(src->transform()->localRotation());
        g->transform()->localScale(src->transform()->localScale());
        g->SetActive(src->activeSelf());
        order.push_back(g);
        map[src] = g;
        // The transform is mapped here because the component loop skips it: Create has already
        // given the copy its own.
        map[src->transform()] = g->transform();
        for (auto& c : src->components()) {
            if (c.get() == src->transform()) continue;
            Component* copy = c->type().factory ? g->AddComponent(c->type()) : nullptr;
            if (!copy) continue;
            // The enabled flag is carried over separately from the reflected fields, which Clone
            // copies later.
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) dynamic_cast<Behaviour*>(copy)->enabled(b->enabled());
            map[c.get()] = copy;
            pairs.emplace_back(c.get(), copy);
        }
        const auto children = src->childObjects();
        // Pushed in reverse because the stack pops the last one first: for children A and B, A is
        // popped first and its own children go on top of B, giving top, A, A's children, B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, g->transform());
    }
}

} // namespace

GameObject* Templates::Clone(GameObject* original, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    if (!original) return nullptr;
    World& w = World::get();
    w.beginBuild();
    std::vector<GameObject*> order;
    std::vector<std::pair<Component*, Component*>> pairs;
    std::unordered_map<Object*, Object*> map;
    copyTree(original, parent, order, pairs, map);
    // Every reference into the copied tree (a button's target, an event's object argument, a
    // component or object field, alone or inside lists and structs) is turned into one into the
    // copy; references to anything outside the tree stay as they are.
    const RefRemap inCopy = [&map](Object* o) -> Object* {
        auto it = map.find(o);
        return it != map.end() ? it->second : o;
    };
    // This runs after the whole tree exists, since a field may refer to an object that comes later
    // in the walk.
    for (auto& [src, dst] : pairs) {
        // Follows the base types as well, so inherited fields are copied too.
        for (const TypeInfo* t = &src->type(); t; t = t->base) {
            for (auto& f : t->fields) {
                if (f.copy) {
                    f.copy(src, dst);
                    if (f.remapRefs) f.remapRefs(dst, inCopy);
                } else if (f.get && f.set) {
                    // A property: its value goes through its setter, references re-pointed first.
                    std::string err;
                    f.set(dst, remap(f.get(src), map), err);
                }
            }
        }
    }
    GameObject* root = order.front();
    // Replaces the position copied from the original; the local scale stays as copied.
    root->transform()->position(position);
    root->transform()->rotation(rotation);
    w.finishBuild(order);
    return root;
}

GameObject* Templates::Clone(GameObject* original, Transform* parent) {
    // Checked here too, because the original's transform is read before the other overload is
    // entered.
    if (!original) return nullptr;
    return Clone(original, original->transform()->position(), original->transform()->rotation(), parent);
}

} // namespace gs
