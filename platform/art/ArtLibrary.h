#pragma once
// Where generated models come from: the descriptions in content/art/*.json (one object per file,
// description name -> {"builder": "...", parameters...}) and the builders that turn one into a
// ModelAsset. Each description is built once and kept, so every instance shares its meshes,
// materials and clips.
//
// install() also answers the renderer's unknown texture, sprite and material names that the
// generators know (UI art, kit textures), and the physics' collision mesh names.

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/art/ModelAsset.h"

namespace gs::art {

class ArtLibrary {
public:
    using Builder = std::function<std::shared_ptr<ModelAsset>(const std::string& name, const nlohmann::json& desc)>;

    // The model of a description; null (with a log line) when there is none or it fails.
    static std::shared_ptr<const ModelAsset> model(const std::string& name);
    static bool has(const std::string& name);
    // Every description name, sorted.
    static std::vector<std::string> names();
    static const nlohmann::json* description(const std::string& name);

    static void addBuilder(const std::string& builder, Builder b);
    // Hooks the generators into Assets and MeshCollider (idempotent).
    static void install();
    // Drops the built models that no live GeneratedModel uses (they are built again when
    // asked for). Installed as a scene-load listener, with Assets::unloadUnused after it, so
    // a scene that is gone takes its models and art with it. Returns how many models went.
    static int unloadUnused();
    // Drops every built model and reloads the descriptions on next use (tests).
    static void clear();
    // Descriptions from another folder (tests); empty for content/art.
    static void setDirectory(const std::string& dir);

    // Collision meshes made by kit builders, looked up by MeshCollider names.
    static void registerCollisionMesh(const std::string& name, std::vector<glm::vec3> v, std::vector<unsigned> idx);
};

} // namespace gs::art
