/*
 * Turns JSON scene and template documents into live objects in two passes. The first walks the
 * nodes, creates objects and components, records ids and queues the components' field values; the
 * second, applyFields, loads the queued values once the ids are known. One Builder carries the
 * queue and the object lists from the first pass to the second. World::beginBuild comes before
 * both, and a failure travels as a BuildError until it becomes BuildResult::error. Template
 * documents stay cached, because queued values point into them.
 */
#include "platform/data/SceneBuilder.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/core/ContentFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/io/JsonReader.h"

namespace gs {
namespace {

using json = nlohmann::json;

// Carries the message up through the recursive walk. buildInstance adds the instance's name on the
// way, and the entry points turn it into a failed BuildResult.
struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The ids of one scene file or one template instance. Two instances of a template that uses id 1
// each have their own map, so the ids do not clash.
struct IdMap {
    std::unordered_map<long long, Ref<Object>> ids;
};

struct PendingFields {
    Component* component;
    // Not owned: it points into the parsed document, which must stay alive and unchanged until
    // applyFields has run.
    const json* fields;
    // Shared because a template instance's map is created inside buildInstance, which has returned
    // by the time the fields are loaded.
    std::shared_ptr<IdMap> ids;
    std::string file;
    std::string objectPath;
    std::string via; // "scene.json: instance of 'Zombie_3': " when the fields come from a template
};

// Far deeper than any real scene (a handful of levels, a few more through templates); past it
// a file is refused before any walk over it could run out of stack, and a template that
// contains itself ends here too.
constexpr int kMaxObjectDepth = 64;

// Accepts 0 to 31. For 32 it returns false and leaves `out` untouched, and the caller words the
// error.
bool layerIn(const json& value, int& out) {
    long long v = 0;
    if (!codec::jsonInt(value, 0, 31, v)) return false;
    out = int(v);
    return true;
}

// Takes the full long long range, so zero and negative numbers are ordinary ids.
bool idOf(const json& value, long long& out) {
    return codec::jsonInt(value, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), out);
}

const json& templateDoc(const std::string& name, std::string& file) {
    // Entries live as long as the process, so a template edited on disk is not read again.
    // std::map keeps its elements in place on insertion; this matters because nested templates are
    // added while an outer document is still being walked and pending entries point into it.
    static std::map<std::string, json> cache;
    file = (Paths::contentDir() / "templates" / (name + ".json")).string();
    // Keyed by file, so a different content folder (tests, tools) reads its own templates.
    auto it = cache.find(file);
    if (it != cache.end()) return it->second;
    json doc;
    std::string err;
    // Throws before the emplace, so a failed file is not cached and the next use tries it again.
    if (!SceneBuilder::readJson(file, doc, err)) throw BuildError(err);
    if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object())
        throw BuildError(file + ": a template needs a \"root\" object");
    return cache.emplace(file, std::move(doc)).first->second;
}

class Builder {
public:
    std::vector<GameObject*> inOrder;
    std::vector<GameObject*> roots;
    std::vector<PendingFields> pending;

    // Creates one object, applies its keys, then adds its components and finally its children,
    // whatever order the file has them in. This is what puts parents before children in inOrder. A
    // null parent makes the object a root.
    GameObject* buildNode(const json& node, Transform* parent, const std::string& file, const std::shared_ptr<IdMap>& ids,
                          int depth) {
        if (!node.is_object()) throw BuildError(file + ": every object must be a JSON object");
        // Top-level scene nodes have depth 1, so 64 levels pass and the 65th is refused. A
        // template instance takes two levels, one for the instance node and one for the template's
        // root.
        if (depth > kMaxObjectDepth)
            throw BuildError(file + ": object '" + (parent ? parent->gameObject()->path() : std::string()) +
                             "': children nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        if (node.contains("template")) return buildInstance(node, parent, file, ids, depth);

        std::string name = node.value("name", std::string("GameObject"));
        GameObject* g = GameObject::Create(name);
        // Recorded before any of the checks below can throw, so that abandonBuild also receives an
        // object whose own keys turn out to be wrong.
        inOrder.push_back(g);
        if (parent)
            g->transform()->SetParent(parent, false);
        else
            roots.push_back(g);
        const std::string path = g->path();
        auto where = [&](const std::string& what) { return file + ": object '" + path + "'" + what; };

        for (auto& [key, value] : node.items()) {
            if (key == "id") {
                long long id = 0;
                if (!idOf(value, id)) throw BuildError(where(", id: expected an integer"));
                registerId(ids, id, g, where(""));
            } else if (key == "name" || key == "components" || key == "children") {
            } else if (key == "tag") {
                if (!value.is_string()) throw BuildError(where(", tag: expected a string"));
                g->tag(value.get<std::string>());
            } else if (key == "layer") {
                int layer = 0;
                if (!layerIn(value, layer))
                    throw BuildError(where(", layer: expected an integer 0..31, got " + codec::jsonTypeName(value)));
                g->layer(layer);
            } else if (key == "active") {
                if (!value.is_boolean()) throw BuildError(where(", active: expected true or false"));
                g->SetActive(value.get<bool>());
            } else if (key == "position" || key == "rotation" || key == "scale") {
                applyPose(g, key, value, where(", " + key));
            } else {
                throw BuildError(where(": unknown key '" + key + "'"));
            }
        }
        if (auto it = node.find("components"); it != node.end()) addComponents(g, *it, file, path, ids);
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) throw BuildError(where(", children: expected an array"));
            for (const json& child : *it) buildNode(child, g->transform(), file, ids, depth + 1);
        }
        return g;
    }

    // Builds the template's root through buildNode, then puts the instance's own keys on top,
    // queues the overrides, and last adds the instance's extra components and children. Ids inside
    // the template go into a new map, while ids written on the instance belong to the file that
    // uses it.
    GameObject* buildInstance(const json& node, Transform* parent, const std::string& file,
                              const std::shared_ptr<IdMap>& sceneIds, int depth) {
        if (!node["template"].is_string()) throw BuildError(file + ": \"template\" must be a template name");
        std::string name = node["template"].get<std::string>();
        std::string tfile;
        // The lambda lets `doc` bind to the cached document by reference while a load error is
        // still rethrown with the using file's name.
        const json& doc = [&]() -> const json& {
            try {
                return templateDoc(name, tfile);
            } catch (const BuildError& e) {
                throw BuildError(file + ": template '" + name + "': " + e.what());
            }
        }();
        auto templateIds = std::make_shared<IdMap>();
        const std::string label = file + ": instance of '" + name + "'";
        // If A contains B and B contains A, building_ is [A, B] when A comes up again, and the
        // search finds it.
        if (std::find(building_.begin(), building_.end(), name) != building_.end())
            throw BuildError(label + ": the template contains an instance of itself");
        building_.push_back(name);
        // What goes wrong inside the template names the file that uses it too.
        const std::string outerVia = via_;
        // Errors thrown during the walk get the label from the catch below. Field errors appear
        // only in applyFields, when this call is long gone, so each pending entry takes a copy of
        // via_ instead.
        via_ = outerVia + label + ": ";
        GameObject* g = nullptr;
        try {
            g = buildNode(doc["root"], parent, tfile, templateIds, depth + 1);
        } catch (const BuildError& e) {
            via_ = outerVia;
            building_.pop_back();
            throw BuildError(label + ": " + e.what());
        }
        via_ = outerVia;
        // Popped before the instance's own children are built. Those come from the using file, so
        // they may hold another instance of the same template.
        building_.pop_back();
        // Runs after the template's root is complete, so the instance's value wins: layer 3 in the
        // template and 5 here gives 5. Keys left out keep the template's value.
        for (auto& [key, value] : node.items()) {
            if (key == "template" || key == "overrides" || key == "children" || key == "components") {
            } else if (key == "id") {
                long long id = 0;
                if (!idOf(value, id)) throw BuildError(label + ", id: expected an integer");
                registerId(sceneIds, id, g, label);
            } else if (key == "name") {
                if (!value.is_string()) throw BuildError(label + ", name: expected a string");
                g->name(value.get<std::string>());
            } else if (key == "tag") {
                if (!value.is_string()) throw BuildError(label + ", tag: expected a string");
                g->tag(value.get<std::string>());
            } else if (key == "layer") {
                int layer = 0;
                if (!layerIn(value, layer))
                    throw BuildError(label + ", layer: expected an integer 0..31, got " + codec::jsonTypeName(value));
                g->layer(layer);
            } else if (key == "active") {
                if (!value.is_boolean()) throw BuildError(label + ", active: expected true or false");
                g->SetActive(value.get<bool>());
            } else if (key == "position" || key == "rotation" || key == "scale") {
                applyPose(g, key, value, label + ", " + key);
            } else {
                throw BuildError(label + ": unknown key '" + key + "'");
            }
        }
        // Overrides: {"child/path or empty": {"ComponentType": {"field": value}}}; references in
        // them name objects of the file that holds the instance.
        if (auto it = node.find("overrides"); it != node.end()) {
            if (!it->is_object()) throw BuildError(label + ", overrides: expected an object");
            for (auto& [childPath, comps] : it->items()) {
                // The instance's own components and children are added further down, so overrides
                // reach only what the template itself created.
                Transform* t = childPath.empty() ? g->transform() : g->transform()->Find(childPath);
                if (!t) throw BuildError(label + ", overrides: no child '" + childPath + "'");
                if (!comps.is_object()) throw BuildError(label + ", overrides '" + childPath + "': expected an object");
                for (auto& [typeName, fields] : comps.items()) {
                    const TypeInfo* type = TypeRegistry::instance().find(typeName);
                    Component* c = type ? t->gameObject()->GetComponent(*type) : nullptr;
                    if (!c) throw BuildError(label + ", overrides '" + childPath + "': no component '" + typeName + "' there");
                    // Queued behind the template's own fields and applied in that order, so an
                    // override is loaded after the value it replaces. With nested templates the
                    // outer override comes last.
                    pending.push_back({c, &fields, sceneIds, file, t->gameObject()->path(), via_});
                }
            }
        }
        if (auto it = node.find("components"); it != node.end()) addComponents(g, *it, file, g->path(), sceneIds);
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) throw BuildError(label + ", children: expected an array");
            for (const json& child : *it) buildNode(child, g->transform(), file, sceneIds, depth + 1);
        }
        return g;
    }

    void applyFields() {
        for (auto& p : pending) {
            const TypeInfo& type = p.component->type();
            std::string prefix = p.via + p.file + ": object '" + p.objectPath + "', component '" + type.name + "'";
            if (!p.fields->is_object()) throw BuildError(prefix + ": fields must be an object");
            LoadContext ctx;
            ctx.file = p.file;
            ctx.object = p.objectPath;
            auto ids = p.ids;
            // Looks only in the map of the file or instance the fields came from. An unknown id
            // gives null, and it is up to the field's load to accept or reject that.
            ctx.resolve = [ids](long long id) -> Object* {
                auto it = ids->ids.find(id);
                return it == ids->ids.end() ? nullptr : it->second.get();
            };
            // nlohmann::json keeps object keys sorted, so fields load in name order, not in the
            // order written in the file.
            for (auto& [key, value] : p.fields->items()) {
                const FieldInfo* f = type.findField(key);
                if (!f) throw BuildError(prefix + ": unknown field '" + key + "'");
                std::string err;
                if (!f->load(p.component, value, ctx, err)) throw BuildError(prefix + ", field '" + key + "': " + err);
            }
        }
    }

private:
    std::string via_;
    std::vector<std::string> building_; // the templates being built, outermost first

    // Objects and components share one id space: an object and a component in the same file cannot
    // both use id 5. emplace leaves the first entry in place and reports the second.
    static void registerId(const std::shared_ptr<IdMap>& ids, long long id, Object* o, const std::string& where) {
        if (!ids->ids.emplace(id, Ref<Object>(o)).second)
            throw BuildError(where + ": id " + std::to_string(id) + " is used twice");
    }

    static void applyPose(GameObject* g, const std::string& key, const json& value, const std::string& where) {
        float f[3];
        if (!codec::jsonFloats(value, f, 3)) throw BuildError(where + ": expected three finite numbers in float range");
        glm::vec3 v(f[0], f[1], f[2]);
        // Callers pass only these three keys, so the last branch means scale. The values are local
        // to the parent.
        if (key == "position")
            g->transform()->localPosition(v);
        else if (key == "rotation")
            g->transform()->localEulerAngles(v);
        else
            g->transform()->localScale(v);
    }

    void addComponents(GameObject* g, const json& list, const std::string& file, const std::string& path,
                       const std::shared_ptr<IdMap>& ids) {
        std::string where = file + ": object '" + path + "'";
        if (!list.is_array()) throw BuildError(where + ", components: expected an array");
        for (const json& c : list) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                throw BuildError(where + ": each component needs a \"type\"");
            std::string typeName = c["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::instance().find(typeName);
            if (!type) throw BuildError(where + ": unknown component type '" + typeName + "'");
            Component* comp = nullptr;
            // The object already has its Transform, so this entry sets up the existing one and
            // does not add another.
            if (typeName == "Transform")
                comp = g->transform();
            else if (!type->factory)
                throw BuildError(where + ": component type '" + typeName + "' cannot be created");
            else
                comp = g->AddComponent(*type);
            for (auto& [key, value] : c.items()) {
                if (key == "type" || key == "fields") continue;
                if (key == "id") {
                    long long id = 0;
                    if (!idOf(value, id)) throw BuildError(where + ", component '" + typeName + "', id: expected an integer");
                    registerId(ids, id, comp, where);
                } else if (key == "enabled") {
                    // The cast gives null for a component that is not a Behaviour, such as
                    // Transform, and the key is then refused.
                    auto* b = dynamic_cast<Behaviour*>(comp);
                    if (!b || !value.is_boolean())
                        throw BuildError(where + ", component '" + typeName +
                                         "', enabled: expected true or false on a behaviour");
                    b->enabled(value.get<bool>());
                } else {
                    throw BuildError(where + ", component '" + typeName + "': unknown key '" + key + "'");
                }
            }
            // Only queued here, since the values may refer to objects that come later in the file.
            // A component without "fields" adds nothing to the queue.
            if (auto it = c.find("fields"); it != c.end()) pending.push_back({comp, &*it, ids, file, path, via_});
        }
    }
};

// Second half of a build. With runLifecycle false the build is still open on return, and the
// caller has to pass inOrder to World::finishBuild.
BuildResult finish(Builder& b, bool runLifecycle) {
    BuildResult r;
    try {
        b.applyFields();
    } catch (const BuildError& e) {
        // The result keeps its empty lists, so the caller gets no pointers to abandoned objects.
        World::get().abandonBuild(b.inOrder);
        r.error = e.what();
        return r;
    }
    r.ok = true;
    r.roots = b.roots;
    r.inOrder = b.inOrder;
    if (runLifecycle) World::get().finishBuild(b.inOrder);
    return r;
}

} // namespace

bool SceneBuilder::readJson(const std::string& path, json& out, std::string& error) {
    std::string text;
    if (ContentFile::read(path, text) != ContentFile::Result::Ok) {
        error = path + ": cannot open the file";
        return false;
    }
    return parseJson(text, path, out, error);
}

bool SceneBuilder::parseJson(const std::string& text, const std::string& path, json& out, std::string& error) {
    return JsonReader::parse(text, path, out, error);
}

BuildResult SceneBuilder::buildScene(const json& doc, const std::string& file, bool runLifecycle) {
    Builder b;
    // Must come before the first object is created, or objects could get lifecycle calls while
    // their fields are still unset.
    World::get().beginBuild();
    try {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            throw BuildError(file + ": a scene needs an \"objects\" array");
        auto ids = std::make_shared<IdMap>();
        for (const json& node : doc["objects"]) b.buildNode(node, nullptr, file, ids, 1);
    } catch (const BuildError& e) {
        World::get().abandonBuild(b.inOrder);
        BuildResult r;
        r.error = e.what();
        return r;
    }
    return finish(b, runLifecycle);
}

// Wraps the name in a one-key node so that a template built from code takes the same path and
// checks as an instance in a scene.
BuildResult SceneBuilder::buildTemplate(const std::string& templateName, Transform* parent, bool runLifecycle) {
    Builder b;
    World::get().beginBuild();
    try {
        // Ends with this block, before finish loads the fields. No pending entry points into it,
        // because it has no components or overrides; the template's entries point into the cache.
        json node = {{"template", templateName}};
        b.buildInstance(node, parent, "template " + templateName, std::make_shared<IdMap>(), 1);
        // The template's root is created before its children, so it is the front entry. Under a
        // parent, roots stays empty and the caller finds the new object at the front of inOrder.
        if (!parent && !b.inOrder.empty()) b.roots = {b.inOrder.front()};
    } catch (const BuildError& e) {
        World::get().abandonBuild(b.inOrder);
        BuildResult r;
        r.error = e.what();
        return r;
    }
    return finish(b, runLifecycle);
}

} // namespace gs
