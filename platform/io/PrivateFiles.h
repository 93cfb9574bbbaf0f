#pragma once
// Files in the app-private folder (Paths::dataDir(), the --data folder on desktop).
//
// Names are chosen by the game's code, never taken from downloaded data: a name is a plain file
// name of letters, digits, '.', '_' and '-', not starting with '.', without "..", at most 128
// characters. Anything else is refused and logged, so no outside text can reach a path.
//
// write() replaces a file as a whole: the bytes go to a hidden file beside it, are flushed to the
// disk, and only then renamed over the old file. A reader sees the old file or the new one, never
// a mixture, even when the process dies half-way.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gs {

class PrivateFiles {
public:
    static constexpr std::size_t kMaxNameLength = 128;
    static constexpr std::size_t kDefaultMaxRead = 16u << 20;

    static bool isValidName(std::string_view name);
    // The full path of a private file, or an empty path (and a log line) for an invalid name.
    static std::filesystem::path pathOf(std::string_view name);

    static bool write(std::string_view name, std::string_view bytes);
    // The whole file, or nullopt when it is absent, unreadable or longer than maxBytes.
    static std::optional<std::string> read(std::string_view name, std::size_t maxBytes = kDefaultMaxRead);
    static bool exists(std::string_view name);
    static bool remove(std::string_view name);

    // The same operations in any folder (tests, tools); `name` is checked the same way.
    static bool writeIn(const std::filesystem::path& dir, std::string_view name, std::string_view bytes);
};

} // namespace gs
