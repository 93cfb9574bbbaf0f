// Scene and template files: parse and build whatever arrives, with every component type of the
// game, then tear it down. Nothing may crash, hang or overflow; a refusal is a normal outcome.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/data/SceneBuilder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gs::Log::setEcho(false);
    // Templates, clips and materials named in the scenes resolve against the real content.
    gs::Paths::setContentDir(GS_CONTENT_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json doc;
    std::string error;
    if (gs::SceneBuilder::parseJson(text, "fuzz.json", doc, error)) {
        // A template file ({"root": ...}) is built as a scene of that one object.
        if (doc.is_object() && doc.contains("root") && !doc.contains("objects"))
            doc = nlohmann::json{{"objects", nlohmann::json::array({doc["root"]})}};
        gs::BuildResult r = gs::SceneBuilder::buildScene(doc, "fuzz.json", false);
        // Built but not started: the objects go again without running any game code.
        if (r.ok) gs::World::get().abandonBuild(r.inOrder);
    }
    gs::Log::clearHistory();
    return 0;
}
