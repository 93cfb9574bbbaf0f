#pragma once
// Builds objects from scene and template data. All objects of one file are created first, then
// their fields are set (so references may point forwards), then Awake and OnEnable run in file
// order. Any error abandons everything built so far: nothing half-loaded stays in the scene.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace gs {

struct BuildResult {
    bool ok = false;
    std::string error;                // "file: object 'A/B', component 'T', field 'f': expected int"
    std::vector<GameObject*> roots;   // top-level objects built
    std::vector<GameObject*> inOrder; // every object built, parents before children
};

class SceneBuilder {
public:
    // Builds the "objects" array of a scene document under `parent` (null = scene root).
    // With runLifecycle false the caller finishes the build itself (World::finishBuild).
    static BuildResult buildScene(const nlohmann::json& doc, const std::string& file, bool runLifecycle = true);

    // Builds one template instance (its "root" object).
    static BuildResult buildTemplate(const std::string& templateName, Transform* parent, bool runLifecycle = true);

    // Reads and parses a JSON file, with the parse error's line and column on failure.
    static bool readJson(const std::string& path, nlohmann::json& out, std::string& error);
    // The same for text already in memory; `path` names it in the error. Nesting deeper than any
    // real file is refused before parsing, so nothing that walks the document can run out of stack.
    static bool parseJson(const std::string& text, const std::string& path, nlohmann::json& out, std::string& error);
};

} // namespace gs
