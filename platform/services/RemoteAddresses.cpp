/*
 * Looks up the game's outside addresses and store values by key, reading them from a JSON file on
 * the first lookup. The parsed values and the optional base sit in one state guarded by g_mutex.
 * The base is applied when an address is looked up, not when the file is read, so setBase() and
 * loading may happen in either order. A module sets the base from the command line at start.
 */
#include "platform/services/RemoteAddresses.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/core/ContentFile.h"
#include "platform/core/Log.h"
#include "platform/core/Module.h"
#include "platform/core/Paths.h"
#include "platform/io/JsonReader.h"

namespace gs {
namespace {

struct State {
    bool loaded = false;
    // std::less<> lets find() take a string_view key without building a std::string first.
    std::map<std::string, std::string, std::less<>> addresses;
    std::map<std::string, std::string, std::less<>> store;
    std::optional<std::string> base;
};

std::mutex g_mutex;
State g_state;

// The caller must hold g_mutex. Failures return before g_state is touched.
bool loadLocked(const std::filesystem::path& file) {
    std::string text;
    if (ContentFile::read(file, text, 64 * 1024) != ContentFile::Result::Ok) {
        Log::error("remote", "cannot read the address file " + file.string());
        return false;
    }
    nlohmann::json j;
    if (std::string error; !JsonReader::parse(text, file.string(), j, error)) {
        Log::error("remote", "the address file " + error);
        return false;
    }
    if (!j.is_object()) {
        Log::error("remote", "the address file " + file.string() + " is not a JSON object");
        return false;
    }
    // Both sections are filled here first, so a bad entry halfway through cannot leave a mix of
    // old and new values. A section absent from the file ends up empty, replacing what was there.
    std::map<std::string, std::string, std::less<>> addresses, store;
    for (auto [section, into] : {std::pair{"addresses", &addresses}, std::pair{"store", &store}}) {
        auto it = j.find(section);
        if (it == j.end()) continue;
        if (!it->is_object()) {
            Log::error("remote", file.string() + ": \"" + section + "\" must be an object");
            return false;
        }
        for (auto& [key, value] : it->items()) {
            if (!value.is_string()) {
                Log::error("remote", file.string() + ": \"" + section + "." + key + "\" must be a text");
                return false;
            }
            (*into)[key] = value.get<std::string>();
        }
    }
    g_state.addresses = std::move(addresses);
    g_state.store = std::move(store);
    g_state.loaded = true;
    return true;
}

// Call with g_mutex held. It goes to loadLocked() because load() would lock the same non-recursive
// mutex again. After a successful load() of another file the flag is already set, so the default
// file does not replace it.
void ensureLoaded() {
    if (g_state.loaded) return;
    g_state.loaded = true; // one attempt; a broken file is reported once
    loadLocked(RemoteAddresses::defaultFile());
}

// Length of "scheme://authority" at the start of an http(s) address; 0 when it is none.
std::size_t originLength(std::string_view url) {
    std::size_t schemeEnd = 0;
    if (url.rfind("http://", 0) == 0)
        schemeEnd = 7;
    else if (url.rfind("https://", 0) == 0)
        schemeEnd = 8;
    else
        return 0;
    std::size_t end = url.find_first_of("/?#", schemeEnd);
    if (end == std::string_view::npos) end = url.size();
    return end > schemeEnd ? end : 0;
}

// Reads --remote-base from the command line for the run.
class RemoteBaseModule : public Module {
public:
    const char* name() const override { return "remote addresses"; }
    int order() const override { return 5; }
    bool start(const AppConfig& config) override {
        for (std::size_t i = 0; i < config.extra.size(); ++i) {
            if (config.extra[i] != "--remote-base") continue;
            if (i + 1 >= config.extra.size()) {
                Log::error("remote", "--remote-base needs an address such as http://127.0.0.1:8765");
                return false;
            }
            // A refused base makes start() return false, so the module does not report success
            // with the real addresses still in use.
            if (!RemoteAddresses::setBase(config.extra[i + 1])) return false;
        }
        return true;
    }
};
RemoteBaseModule g_module;
const bool g_registered = (Modules::add(&g_module), true);

} // namespace

std::filesystem::path RemoteAddresses::defaultFile() { return Paths::contentDir() / "config" / "remote.json"; }

bool RemoteAddresses::load(const std::filesystem::path& file) {
    std::lock_guard lock(g_mutex);
    return loadLocked(file);
}

bool RemoteAddresses::isOrigin(std::string_view base) {
    const std::size_t n = originLength(base);
    // The origin must be the whole text, so a path, query or fragment is refused.
    if (n == 0 || n != base.size()) return false;
    // Spaces, control characters, user info and backslashes are refused too. The cast keeps bytes
    // above 127 from turning negative where char is signed and being taken for control characters.
    for (char c : base)
        if (static_cast<unsigned char>(c) <= ' ' || c == '@' || c == '\\') return false;
    return true;
}

std::string RemoteAddresses::rebase(std::string_view url, std::string_view base) {
    const std::size_t n = originLength(url);
    if (n == 0) return std::string(url);
    return std::string(base) + std::string(url.substr(n));
}

bool RemoteAddresses::setBase(std::optional<std::string> base) {
    std::lock_guard lock(g_mutex);
    if (base) {
        while (!base->empty() && base->back() == '/') base->pop_back();
        if (!isOrigin(*base)) {
            Log::error("remote", "--remote-base takes an http or https origin (scheme, host, port), got \"" + *base + "\"");
            return false;
        }
    }
    g_state.base = std::move(base);
    return true;
}

std::optional<std::string> RemoteAddresses::base() {
    std::lock_guard lock(g_mutex);
    return g_state.base;
}

std::string RemoteAddresses::get(std::string_view key) {
    std::lock_guard lock(g_mutex);
    ensureLoaded();
    auto it = g_state.addresses.find(key);
    if (it == g_state.addresses.end()) return {};
    return g_state.base ? rebase(it->second, *g_state.base) : it->second;
}

std::string RemoteAddresses::store(std::string_view key) {
    std::lock_guard lock(g_mutex);
    ensureLoaded();
    auto it = g_state.store.find(key);
    return it == g_state.store.end() ? std::string() : it->second;
}

} // namespace gs
