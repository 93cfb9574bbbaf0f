#pragma once
// The outside addresses of the game, from content/config/remote.json:
//
//   { "addresses": { "xmlLink": "http://127.0.0.1:8765/config.xml", "categoryHost": "...", ... },
//     "store": { "webHost": "https://play.google.com", "developerName": "..." } }
//
// Every entry of "addresses" is a web address whose scheme, host and port the command-line
// option --remote-base URL replaces for the run (path and query stay), so a test can point the
// whole game at its own server. The "store" entries are never replaced: the store's pages keep
// their real address.
//
// The file is read on first use; a missing or broken file is logged and leaves no addresses.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gs {

class RemoteAddresses {
public:
    // An address by key with the base applied; empty when the file has no such key.
    static std::string get(std::string_view key);
    // A "store" value by key ("webHost", "developerName"); empty when absent.
    static std::string store(std::string_view key);

    // "scheme://host[:port]" that replaces the start of every address; nullopt for none.
    // Refused (false, logged) unless it is an http or https origin with nothing after the host.
    static bool setBase(std::optional<std::string> base);
    static std::optional<std::string> base();

    // `url` with its scheme, host and port replaced by `base` (an origin as setBase takes).
    // A url that is not an http(s) address is returned unchanged.
    static std::string rebase(std::string_view url, std::string_view base);
    static bool isOrigin(std::string_view base);

    // Reads another file (tests); false when it cannot be used (the values stay as they were).
    static bool load(const std::filesystem::path& file);
    static std::filesystem::path defaultFile();
};

} // namespace gs
