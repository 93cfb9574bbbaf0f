/*
 * Turns JSON descriptions into models on demand and keeps the results in one shared State. The
 * first query reads the folder; model() then checks the cache, finds the description and runs the
 * builder it names. install() lets Assets and MeshCollider ask for generated art, part meshes and
 * collision meshes by name, and prunes unused models when a scene loads. Descriptions, models and
 * collision meshes sit in separate maps, and clear() empties just the first two.
 */
#include "platform/art/ArtLibrary.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/art/ArtTextures.h"
#include "platform/art/HumanoidBuilder.h"
#include "platform/art/KitBuilder.h"
#include "platform/art/PropBuilder.h"
#include "platform/art/UiArt.h"
#include "platform/core/ContentFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/SceneManager.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Assets.h"
#include "platform/render/Mesh.h"

namespace gs::art {

namespace {
struct State {
    std::map<std::string, ArtLibrary::Builder> builders;
    std::map<std::string, nlohmann::json> descs;
    std::map<std::string, std::shared_ptr<const ModelAsset>> models;
    std::map<std::string, std::shared_ptr<const ColliderMesh>> collision;
    bool loaded = false;
    bool installed = false;
    std::string dir;
};
State& st() {
    static State s;
    return s;
}

void registerBuiltins(State& s) {
    // A non-empty map counts as done, which is why addBuilder() calls this before storing: a
    // custom builder added first would otherwise keep the built-in ones out.
    if (!s.builders.empty()) return;
    s.builders["humanoid"] = [](const std::string& n, const nlohmann::json& d) {
        return HumanoidBuilder::build(HumanoidLook::fromJson(n, d));
    };
    PropBuilder::registerAll([&s](const std::string& b, ArtLibrary::Builder f) { s.builders[b] = std::move(f); });
    KitBuilder::registerAll([&s](const std::string& b, ArtLibrary::Builder f) { s.builders[b] = std::move(f); });
}

void load(State& s) {
    if (s.loaded) return;
    s.loaded = true;
    registerBuiltins(s);
    std::filesystem::path dir = s.dir.empty() ? Paths::contentDir() / "art" : std::filesystem::path(s.dir);
    for (auto& f : ContentFile::list(dir, ".json")) {
        std::string text;
        ContentFile::read(f, text);
        // Exceptions are off and comments are allowed. Bad JSON comes back as a discarded value,
        // so one broken file is skipped and the rest still load.
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
        if (j.is_discarded() || !j.is_object()) {
            Log::error("art", "cannot read " + f.string());
            continue;
        }
        // "defaults" of a file apply to each of its entries.
        nlohmann::json defaults = j.value("defaults", nlohmann::json::object());
        for (auto& [name, d] : j.items()) {
            if (name == "defaults" || !d.is_object()) continue;
            // The merge is one level deep: defaults {"builder": "weapon", "type": "rifle"} and an
            // entry {"type": "shotgun"} give a weapon of type shotgun, while a nested object in
            // the entry replaces the default one whole. A name met again in a later file replaces
            // the earlier description.
            nlohmann::json merged = defaults;
            merged.update(d);
            s.descs[name] = merged;
        }
    }
}
} // namespace

void ArtLibrary::setDirectory(const std::string& dir) {
    clear();
    st().dir = dir;
}

// Builders, collision meshes, installed hooks and the chosen folder stay. Models held elsewhere
// live on, but the next model() call builds a new one.
void ArtLibrary::clear() {
    auto& s = st();
    s.descs.clear();
    s.models.clear();
    s.loaded = false;
    ArtTextures::clear();
}

int ArtLibrary::unloadUnused() {
    auto& models = st().models;
    // An entry only the cache itself holds is one nobody uses.
    return int(std::erase_if(models, [](const auto& entry) { return entry.second.use_count() == 1; }));
}

void ArtLibrary::addBuilder(const std::string& builder, Builder b) {
    registerBuiltins(st());
    st().builders[builder] = std::move(b);
}

bool ArtLibrary::has(const std::string& name) {
    load(st());
    return st().descs.count(name) > 0;
}

// The pointer reaches into the map and is good until clear() or setDirectory().
const nlohmann::json* ArtLibrary::description(const std::string& name) {
    load(st());
    auto it = st().descs.find(name);
    return it == st().descs.end() ? nullptr : &it->second;
}

std::vector<std::string> ArtLibrary::names() {
    load(st());
    std::vector<std::string> v;
    for (auto& [n, _] : st().descs) v.push_back(n);
    return v;
}

std::shared_ptr<const ModelAsset> ArtLibrary::model(const std::string& name) {
    auto& s = st();
    load(s);
    if (auto it = s.models.find(name); it != s.models.end()) return it->second;
    auto d = s.descs.find(name);
    if (d == s.descs.end()) {
        Log::error("art", "no model description named " + name);
        return nullptr;
    }
    std::string builder = d->second.value("builder", std::string());
    auto b = s.builders.find(builder);
    if (b == s.builders.end()) {
        Log::error("art", "model " + name + ": unknown builder \"" + builder + "\"");
        return nullptr;
    }
    std::shared_ptr<ModelAsset> m;
    try {
        m = b->second(name, d->second);
    } catch (const std::exception& e) {
        Log::error("art", "model " + name + ": " + e.what());
    }
    // A failure is not cached, so the next request runs the builder again.
    if (!m) return nullptr;
    // The description's name replaces whatever the builder set, because AnimBridge keys its clips
    // and controllers by it.
    m->name = name;
    s.models[name] = m;
    return m;
}

// Registering a name again swaps the map entry; holders of the old mesh keep it through their
// shared_ptr.
void ArtLibrary::registerCollisionMesh(const std::string& name, std::vector<glm::vec3> v, std::vector<unsigned> idx) {
    auto m = std::make_shared<ColliderMesh>();
    m->vertices = std::move(v);
    m->indices = std::move(idx);
    st().collision[name] = m;
}

void ArtLibrary::install() {
    auto& s = st();
    if (s.installed) return;
    s.installed = true;
    Assets::setGenerator([](std::string_view kind, std::string_view name) {
        if (kind == "texture" || kind == "sprite" || kind == "material") return UiArt::generate(kind, name);
        if (kind == "mesh") {
            std::string n(name);
            // "MODEL/PART": the mesh of one part of a generated model
            auto slash = n.find('/');
            // The first slash splits the name: "Crate/Lid" asks for node "Lid" of model "Crate",
            // which is built now if it is not cached.
            if (slash == std::string::npos) return false;
            auto m = model(n.substr(0, slash));
            if (!m) return false;
            int i = m->find(n.substr(slash + 1));
            if (i < 0 || !m->nodes[size_t(i)].mesh) return false;
            Assets::registerMesh(n, m->nodes[size_t(i)].mesh);
            return true;
        }
        return false;
    });
    SceneManager::addSceneLoadedListener([](const std::string&) {
        // Models go first, since the meshes and materials they hold stay in use until they are
        // released.
        ArtLibrary::unloadUnused();
        Assets::unloadUnused();
    });
    MeshCollider::setMeshSource([](const std::string& name) -> std::shared_ptr<const ColliderMesh> {
        auto& s = st();
        if (auto it = s.collision.find(name); it != s.collision.end()) return it->second;
        return nullptr;
    });
}

int ModelAsset::find(const std::string& n) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == n) return int(i);
    return -1;
}

// Counts per node, not per distinct mesh: two nodes sharing a mesh of 12 triangles add 24.
int ModelAsset::triangles() const {
    int t = 0;
    for (auto& n : nodes)
        if (n.mesh) t += n.mesh->triangleCount();
    return t;
}

int ModelAsset::drawCalls() const {
    int c = 0;
    for (auto& n : nodes)
        if (n.mesh) c += n.mesh->subMeshCount();
    return c;
}

} // namespace gs::art
