/*
 * Resolves the content and data folders, with an explicitly set path winning over the defaults.
 * The content folder is looked up afresh on each call, while the data folder is remembered once
 * found.
 */
#include "platform/core/Paths.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#include <cstdlib>
#include <system_error>

#include "platform/core/Log.h"

#ifndef GS_CONTENT_DIR
#define GS_CONTENT_DIR "content"
#endif

namespace gs {
namespace {
std::filesystem::path& contentOverride() {
    static std::filesystem::path p;
    return p;
}
std::filesystem::path& dataOverride() {
    static std::filesystem::path p;
    return p;
}
} // namespace

std::filesystem::path Paths::contentDir() {
    if (!contentOverride().empty()) return contentOverride();
    // An empty variable counts as unset.
    if (const char* env = std::getenv("GRAVESHIFT_CONTENT"); env && *env) return env;
    return GS_CONTENT_DIR;
}

void Paths::setContentDir(const std::filesystem::path& dir) { contentOverride() = dir; }

std::filesystem::path Paths::dataDir() {
    std::filesystem::path dir = dataOverride();
    if (dir.empty()) {
        if (char* pref = SDL_GetPrefPath("Graveshift", "Graveshift")) {
            dir = pref;
            // SDL allocated this string, so SDL must free it, after dir has copied it.
            SDL_free(pref);
        } else {
            dir = "graveshift-data";
        }
        dataOverride() = dir;
    }
    // The error_code form reports failure without throwing; the path is returned even then.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) Log::error("paths", "cannot create the data folder " + dir.string() + ": " + ec.message());
    return dir;
}

void Paths::setDataDir(const std::filesystem::path& dir) { dataOverride() = dir; }

} // namespace gs
