#pragma once
// The application identifier (the package name on the phone) and the product name, read from
// the game's configuration file content/config/app.json:
//
//   { "identifier": "net.graveshift.game", "productName": "Graveshift", "version": "0.1" }
//
// The file is read on first use; a missing or broken file leaves built-in values and logs why.

#include <filesystem>
#include <string>

namespace gs {

class AppIdentity {
public:
    static std::string identifier();
    static std::string productName();
    static std::string version();

    // Reads another configuration file (tests, tools); false when it cannot be used, in which
    // case the values stay as they were.
    static bool load(const std::filesystem::path& file);
    static std::filesystem::path defaultFile();
};

} // namespace gs
