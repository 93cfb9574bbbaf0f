#pragma once
// Where the game reads its content and keeps its private files.

#include <filesystem>

namespace gs {

class Paths {
public:
    // Read-only game content (scenes, templates, texts, clips). Defaults to the build's content
    // folder; the GRAVESHIFT_CONTENT environment variable or setContentDir() override it.
    static std::filesystem::path contentDir();
    static void setContentDir(const std::filesystem::path& dir);

    // The app-private folder (settings store, downloaded files). Set from --data; otherwise the
    // per-user folder of the platform. Created on first use.
    static std::filesystem::path dataDir();
    static void setDataDir(const std::filesystem::path& dir);
};

} // namespace gs
