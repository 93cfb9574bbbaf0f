#pragma once
// The persistent key-value settings store: typed values (int, float, string) under string keys,
// kept in an SQLite file in the app-private folder.
//
// Every Set is committed before it returns, so a write that returned true is still there after
// the process is killed. Reading a key with another type's getter gives the caller's default, and
// a getter never writes its default. None of this ever throws or stops the game.
//
// Damage and trouble are told apart. Only a file SQLite finds damaged (or not a database at all)
// is replaced: what can still be read from it is copied key by key into a fresh store, and the
// damaged file is then renamed aside, never deleted. Anything else (a full disk, another process
// holding the lock too long, a read-only folder) keeps the file: the store reads what it holds,
// read-only if need be, serves the session's values from memory, reports every write that did
// not reach the disk (false, lastWriteError()) and logs the trouble once. Each later write tries
// the file again and, once it can, writes everything the session kept in memory.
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
    static bool SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static bool SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static bool SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();

    // Why the calling thread's last Set/Delete returned false (its change then lives in memory
    // until a later write reaches the file); empty after a write that reached the disk.
    static std::string lastWriteError();

    // The stored value of a key whatever its type (for the automation console and tools).
    using Value = std::variant<int, float, std::string>;
    static std::optional<Value> get(std::string_view key);

    // Why writes are refused at the moment, told apart as far as a player can act on it; None
    // while writes reach the disk or no store is open.
    enum class Refusal {
        None,
        HeldElsewhere,  // another process of the game holds the file (or held it when it was read)
        NewerElsewhere, // another process wrote values newer than those this session read
        Storage,        // the disk or the folder refuses (full, read-only, ...)
    };
    struct WriteState {
        Refusal refusal = Refusal::None;
        std::string reason; // what lastWriteError() says after "not saved: ", for logs and tools
    };
    // Does not open the store: before the first accessor call it answers None.
    static WriteState writeState();

    // The store sits below the game, so whoever tells the player listens: the listener is called
    // when writes start or stop being refused and after every refused write, on the calling
    // thread once the store's lock is released (it may call the store). One listener; nullptr
    // removes it.
    using WriteStateListener = void (*)();
    static void setWriteStateListener(WriteStateListener listener);

    // The file in use, or an empty path while the values are served from memory (the store
    // cannot be written at the moment) or nothing is open.
    static std::filesystem::path storeFile();
};

} // namespace gs
