#pragma once
// The persistent key-value settings store: typed values (int, float, string) under string keys,
// kept in an SQLite file in the app-private folder.
//
// Every Set is committed before it returns, so an acknowledged write is still there after the
// process is killed. Reading a key with another type's getter gives the caller's default, and a
// getter never writes its default. A store file that cannot be opened or is damaged is renamed
// aside (kept for recovery) and a fresh one is started; a store that cannot be written keeps the
// session's values in memory. None of this ever throws or stops the game.
//
// All calls run on whatever thread calls them and are serialised internally.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace gs {

class Prefs {
public:
    // The store's file inside its folder.
    static constexpr std::string_view kFileName = "prefs.sqlite";

    // Opens (or creates) the store in `dir`, closing any store already open. Without an explicit
    // open, the first call of any accessor opens the store in Paths::dataDir().
    static void open(const std::filesystem::path& dir);
    // Closes the store; the next accessor call opens it again lazily.
    static void close();

    static int GetInt(std::string_view key, int def = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // The stored value of a key whatever its type (for the automation console and tools).
    using Value = std::variant<int, float, std::string>;
    static std::optional<Value> get(std::string_view key);

    // The file in use, or an empty path while the values live in memory only (the store could
    // not be written) or nothing is open.
    static std::filesystem::path storeFile();
};

} // namespace gs
