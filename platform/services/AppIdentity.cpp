/*
 * Keeps one process-wide identity, filled from a JSON file and guarded by a mutex. The getters
 * lock, let current() try the default file on first use, and return copies; load() replaces the
 * values under the same lock. A file is applied as a whole or not at all.
 */
#include "platform/services/AppIdentity.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/core/ContentFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/io/JsonReader.h"

namespace gs {
namespace {

struct Identity {
    bool loaded = false;
    std::string identifier = "net.graveshift.game";
    std::string productName = "Graveshift";
    std::string version = "0.1";
};

std::mutex g_mutex;
Identity g_identity;

// The caller must hold g_mutex. It is not recursive, so nothing called from here may use the
// public getters.
bool loadLocked(const std::filesystem::path& file) {
    std::string text;
    if (ContentFile::read(file, text, 64 * 1024) != ContentFile::Result::Ok) {
        Log::error("app", "cannot read the game configuration " + file.string());
        return false;
    }
    nlohmann::json j;
    if (std::string error; !JsonReader::parse(text, file.string(), j, error)) {
        Log::error("app", "the game configuration " + error);
        return false;
    }
    if (!j.is_object()) {
        Log::error("app", "the game configuration " + file.string() + " is not a JSON object");
        return false;
    }
    // Edits go to a copy, so a good identifier followed by an empty version changes neither.
    // Absent keys keep the values in force, which may come from an earlier file.
    Identity next = g_identity;
    for (auto [key, field] : {std::pair{"identifier", &next.identifier}, std::pair{"productName", &next.productName},
                              std::pair{"version", &next.version}}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (!it->is_string() || it->get<std::string>().empty()) {
            Log::error("app", std::string("the game configuration's \"") + key + "\" must be a non-empty text");
            return false;
        }
        *field = it->get<std::string>();
    }
    next.loaded = true;
    g_identity = next;
    return true;
}

// The reference points into shared state, so callers copy from it before releasing the lock.
const Identity& current() {
    if (!g_identity.loaded) {
        g_identity.loaded = true; // one attempt; a broken file is reported once
        loadLocked(AppIdentity::defaultFile());
    }
    return g_identity;
}

} // namespace

std::filesystem::path AppIdentity::defaultFile() { return Paths::contentDir() / "config" / "app.json"; }

std::string AppIdentity::identifier() {
    std::lock_guard lock(g_mutex);
    return current().identifier;
}

std::string AppIdentity::productName() {
    std::lock_guard lock(g_mutex);
    return current().productName;
}

std::string AppIdentity::version() {
    std::lock_guard lock(g_mutex);
    return current().version;
}

// A success before the first getter call means the default file is not read; a failure leaves that
// first attempt still to come.
bool AppIdentity::load(const std::filesystem::path& file) {
    std::lock_guard lock(g_mutex);
    return loadLocked(file);
}

} // namespace gs
