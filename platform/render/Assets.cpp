/*
 * Looks up textures, sprites, materials and meshes by name and shares one object per name through
 * a single store. A lookup tries the store, then the generator, then, except for meshes, the
 * content files; a picture or material that cannot be loaded becomes a placeholder that is stored
 * too. The generator does not return objects: it registers them, and the lookup searches the store
 * again. The store also records which entries could be made again, and unloadUnused() drops only
 * those, when the store is their last holder. Nothing here takes a lock, so calls from several
 * threads need ordering outside.
 */
#include "platform/render/Assets.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/ContentFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/io/JsonReader.h"
#include "platform/io/PictureDecoder.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

namespace gs {
namespace {

// The maps use std::less<> so that a string_view can be looked up without building a string.
struct Store {
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes;
    // Atlas names already tried, including those whose file was absent or bad, so a failed atlas
    // is not read at every lookup.
    std::set<std::string, std::less<>> loadedAtlases;
    Assets::Generator generator;
    // Entries that a later lookup makes again: loaded from content or made by the generator.
    std::set<std::string, std::less<>> remakeable[4]; // textures, sprites, materials, meshes
    // True while the generator runs; registered() uses it to tell generated entries from those
    // registered by other code.
    bool generating = false;
};
// Indexes Store::remakeable, so the order here and the order there must agree.
enum Kind { kTextures, kSprites, kMaterials, kMeshes };

// Built on the first call, so code that registers assets during static initialisation finds it
// ready.
Store& store() {
    static Store s;
    return s;
}

bool readFile(const std::filesystem::path& p, std::string& out) { return ContentFile::read(p, out) == ContentFile::Result::Ok; }

// Names come from scene data: keep them inside the content folders.
bool safeName(std::string_view n) {
    // A slash inside a name is allowed, as in "ui/heart", but not at the front. Two dots are
    // refused anywhere, so "a..b" fails as well.
    if (n.empty() || n.find("..") != std::string_view::npos || n.front() == '/' || n.find('\\') != std::string_view::npos)
        return false;
    return true;
}

// Returns what the generator reports; callers still check the store, because a true result does
// not prove that this name was registered.
bool generate(std::string_view kind, std::string_view name) {
    Store& s = store();
    if (!s.generator) return false;
    // The generator may look up other assets and so get back here. Only the outermost call clears
    // the flag; if an inner one did, whatever the outer one registers afterwards would be taken as
    // permanent.
    const bool outer = !s.generating;
    s.generating = true;
    const bool made = s.generator(kind, name);
    if (outer) s.generating = false;
    return made;
}

#ifndef GS_GENERATED_TEXTURES_DIR
#define GS_GENERATED_TEXTURES_DIR "content/textures"
#endif

// Tries the build-time folder with each extension, then the shipped folder, and the first file
// that can be read decides. If that file does not decode, the search ends with a placeholder and
// does not go on to the next extension or folder.
std::shared_ptr<Texture2D> loadTexture(std::string_view name) {
    if (safeName(name)) {
        // Pictures made at build time (the level pictures) first, then the shipped ones.
        for (const std::filesystem::path& dir :
             {std::filesystem::path(GS_GENERATED_TEXTURES_DIR), Paths::contentDir() / "textures"})
            for (const char* ext : {".png", ".jpg", ".jpeg"}) {
                auto path = dir / (std::string(name) + ext);
                std::string bytes;
                if (!readFile(path, bytes)) continue;
                std::string reason;
                auto img = PictureDecoder::decode(bytes, path.string(), &reason);
                if (img) {
                    auto t = Texture2D::FromImage(*img, std::string(name));
                    // The file is still there to decode again: only the GPU keeps the picture, and
                    // nothing keeps it until it is first drawn (a menu names twenty level pictures
                    // and shows them on one page).
                    t->releasePixelsAfterUpload([path] {
                        std::string again;
                        if (!readFile(path, again)) return std::vector<std::uint8_t>();
                        auto re = PictureDecoder::decode(again, path.string(), nullptr);
                        if (!re) return std::vector<std::uint8_t>();
                        return std::move(Texture2D::FromImage(*re, {})->mutablePixels());
                    });
                    // Comes after the callback is set, since that is how the pixels dropped here
                    // are obtained again.
                    t->releasePixelsNow();
                    return t;
                }
                Log::error("render",
                           "texture " + std::string(name) + " could not be decoded (" + reason + "); drawing a placeholder");
                return Texture2D::Placeholder(std::string(name));
            }
    }
    Log::error("render", "texture " + std::string(name) + " not found; drawing a placeholder");
    return Texture2D::Placeholder(std::string(name));
}

void loadAtlas(std::string_view atlas) {
    Store& s = store();
    // The name is entered before anything is read, so a failure further down is remembered and
    // logged once.
    if (!s.loadedAtlases.insert(std::string(atlas)).second || !safeName(atlas)) return;
    auto path = Paths::contentDir() / "sprites" / (std::string(atlas) + ".json");
    std::string text;
    if (!readFile(path, text)) return;
    nlohmann::json j;
    if (std::string error; !JsonReader::parse(text, path.string(), j, error)) {
        Log::error("render", "sprite atlas " + error);
        return;
    }
    if (!j.is_object() || !j.contains("texture") || !j["texture"].is_string() || !j.contains("sprites") ||
        !j["sprites"].is_object()) {
        Log::error("render", "sprite atlas " + path.string() + " is not {\"texture\": name, \"sprites\": {...}}");
        return;
    }
    // Taken through the cache, so the sprites of one atlas share one texture.
    auto tex = Assets::texture(j["texture"].get<std::string>());
    for (auto& [name, def] : j["sprites"].items()) {
        float rect[4], pivot[2] = {0.5f, 0.5f}, border[4] = {0, 0, 0, 0};
        // A sprite may be written as a bare [x, y, w, h] or as an object with "rect" and, if
        // wanted, "pivot" and "border". A bad rect costs only that sprite; the rest of the atlas
        // still loads.
        const nlohmann::json& d = def.is_object() && def.contains("rect") ? def["rect"] : def;
        if (!codec::jsonFloats(d, rect, 4)) {
            Log::error("render", "sprite atlas " + path.string() + ": sprite " + name + " has no rect [x, y, w, h]");
            continue;
        }
        if (def.is_object() && def.contains("pivot")) codec::jsonFloats(def["pivot"], pivot, 2);
        if (def.is_object() && def.contains("border")) codec::jsonFloats(def["border"], border, 4);
        auto sp = Sprite::Create(tex, {rect[0], rect[1], rect[2], rect[3]}, {pivot[0], pivot[1]}, 100.0f,
                                 {border[0], border[1], border[2], border[3]});
        // The key has to match what Assets::sprite() is asked for: "ui/heart" reads
        // sprites/ui.json and finds the entry "heart" there.
        std::string full = std::string(atlas) + "/" + name;
        sp->name(full);
        s.sprites[full] = sp;
        s.remakeable[kSprites].insert(full);
    }
}

} // namespace

std::shared_ptr<Texture2D> Assets::texture(std::string_view name) {
    Store& s = store();
    if (auto it = s.textures.find(name); it != s.textures.end()) return it->second;
    // Asked before the files, so a generated texture wins over a picture of the same name.
    if (generate("texture", name))
        if (auto it = s.textures.find(name); it != s.textures.end()) return it->second;
    auto t = loadTexture(name);
    s.textures[std::string(name)] = t;
    // A placeholder is stored but not marked, so unloadUnused() keeps it and the file is not
    // searched for again.
    if (!t->isPlaceholder()) s.remakeable[kTextures].insert(std::string(name)); // a missing one is logged once
    return t;
}

std::shared_ptr<Sprite> Assets::sprite(std::string_view name) {
    Store& s = store();
    if (auto it = s.sprites.find(name); it != s.sprites.end()) return it->second;
    // Only the part before the first slash names the atlas. If the atlas lacks the sprite, the
    // full name goes on to the generator and then to the pictures, so a picture in a subfolder
    // works too.
    if (auto slash = name.find('/'); slash != std::string_view::npos) {
        loadAtlas(name.substr(0, slash));
        if (auto it = s.sprites.find(name); it != s.sprites.end()) return it->second;
    }
    if (generate("sprite", name))
        if (auto it = s.sprites.find(name); it != s.sprites.end()) return it->second;
    // A plain picture name makes a sprite of the whole picture (the texture logs if missing).
    auto sp = Sprite::Create(texture(name));
    sp->name(std::string(name));
    s.sprites[std::string(name)] = sp;
    // As with textures, a placeholder stays in the store until clear() or a later registration
    // replaces it.
    if (!sp->isPlaceholder()) s.remakeable[kSprites].insert(std::string(name));
    return sp;
}

std::shared_ptr<Material> Assets::material(std::string_view name) {
    Store& s = store();
    if (auto it = s.materials.find(name); it != s.materials.end()) return it->second;
    if (generate("material", name))
        if (auto it = s.materials.find(name); it != s.materials.end()) return it->second;
    std::shared_ptr<Material> m;
    std::string text;
    auto path = Paths::contentDir() / "materials" / (std::string(name) + ".json");
    if (safeName(name) && readFile(path, text)) {
        nlohmann::json j;
        std::string err;
        // Both steps report through err, so the one message below covers bad JSON as well as a bad
        // material.
        if (JsonReader::parse(text, path.string(), j, err)) m = Material::FromJson(j, std::string(name), err);
        if (!m)
            Log::error("render",
                       "material " + std::string(name) + " (" + path.string() + "): " + err + "; drawing a placeholder");
    } else {
        Log::error("render", "material " + std::string(name) + " not found; drawing a placeholder");
    }
    if (!m)
        m = Material::Placeholder(std::string(name));
    else
        s.remakeable[kMaterials].insert(std::string(name));
    s.materials[std::string(name)] = m;
    return m;
}

std::shared_ptr<Mesh> Assets::mesh(std::string_view name) {
    Store& s = store();
    // Looked up before the built-in shapes, so a mesh registered as "Cube" takes the place of the
    // primitive.
    if (auto it = s.meshes.find(name); it != s.meshes.end()) return it->second;
    static const std::pair<const char*, PrimitiveType> prims[] = {
        {"Cube", PrimitiveType::Cube},         {"Sphere", PrimitiveType::Sphere}, {"Capsule", PrimitiveType::Capsule},
        {"Cylinder", PrimitiveType::Cylinder}, {"Plane", PrimitiveType::Plane},   {"Quad", PrimitiveType::Quad}};
    for (auto& [n, t] : prims)
        if (name == n) return Primitives::Get(t);
    if (generate("mesh", name))
        if (auto it = s.meshes.find(name); it != s.meshes.end()) return it->second;
    // Meshes have no placeholder, so callers must handle null. The miss is not stored either: the
    // next lookup asks the generator again.
    return nullptr;
}

namespace {
// What code registers stays for good, unless the generator made it (it makes it again).
void registered(int kind, const std::string& name) {
    Store& s = store();
    if (s.generating)
        s.remakeable[kind].insert(name);
    else
        s.remakeable[kind].erase(name);
}

// Drops the marked entries that nobody else holds and returns how many went; their names are added
// to dropped when it is given.
template <class Map>
int dropUnused(Map& map, std::set<std::string, std::less<>>& remakeable, std::vector<std::string>* dropped = nullptr) {
    int n = 0;
    for (auto it = remakeable.begin(); it != remakeable.end();) {
        auto entry = map.find(*it);
        // A count of 1 is the store's own reference. Anything above it means the asset is in use,
        // so both the entry and its mark stay for a later pass.
        if (entry != map.end() && entry->second.use_count() > 1) {
            ++it;
            continue;
        }
        if (entry != map.end()) {
            if (dropped) dropped->push_back(entry->first);
            map.erase(entry);
            ++n;
        }
        // The mark goes together with the entry; loading or generating the asset again sets it
        // anew.
        it = remakeable.erase(it);
    }
    return n;
}
} // namespace

void Assets::registerTexture(const std::string& name, std::shared_ptr<Texture2D> t) {
    // A texture that already has a name keeps it and is only stored under the new key, whereas
    // registerSprite() always renames.
    if (t && t->name().empty()) t->name(name);
    store().textures[name] = std::move(t);
    registered(kTextures, name);
}
void Assets::registerSprite(const std::string& name, std::shared_ptr<Sprite> sp) {
    if (sp) sp->name(name);
    store().sprites[name] = std::move(sp);
    registered(kSprites, name);
}
void Assets::registerMaterial(const std::string& name, std::shared_ptr<Material> m) {
    store().materials[name] = std::move(m);
    registered(kMaterials, name);
}
void Assets::registerMesh(const std::string& name, std::shared_ptr<Mesh> m) {
    if (m && m->name().empty()) m->name(name);
    store().meshes[name] = std::move(m);
    registered(kMeshes, name);
}

int Assets::unloadUnused() {
    Store& s = store();
    // Holders first: a sprite or material that goes may leave its texture unused.
    std::vector<std::string> sprites;
    // The dropped names are collected because their atlases have to be opened for reading again
    // below.
    int n = dropUnused(s.sprites, s.remakeable[kSprites], &sprites);
    n += dropUnused(s.materials, s.remakeable[kMaterials]);
    n += dropUnused(s.textures, s.remakeable[kTextures]);
    n += dropUnused(s.meshes, s.remakeable[kMeshes]);
    // An atlas that lost a sprite is read again when one is next asked for.
    for (const std::string& name : sprites)
        if (auto slash = name.find('/'); slash != std::string::npos) s.loadedAtlases.erase(name.substr(0, slash));
    return n;
}
// Entries already in the store stay as they are; a new generator is asked only about names not
// found there.
void Assets::setGenerator(Generator g) { store().generator = std::move(g); }

// Forgets registered entries as well as loaded ones but keeps the generator. Objects still held
// elsewhere live on, yet the next lookup of their name makes a new one.
void Assets::clear() {
    Store& s = store();
    s.textures.clear();
    s.sprites.clear();
    s.materials.clear();
    s.meshes.clear();
    s.loadedAtlases.clear();
    // The marks must go with the maps: a leftover one would let unloadUnused() drop an entry
    // registered later by a path that does not clear it.
    for (auto& r : s.remakeable) r.clear();
}

} // namespace gs
