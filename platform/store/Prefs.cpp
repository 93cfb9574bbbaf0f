#include "platform/store/Prefs.h"

#include <sqlite3.h>

#include <ctime>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace gs {
namespace {

constexpr std::string_view kLogSource = "store";

// Kept beside each value so that a getter can tell its own type from another's, even for a
// float NaN, which SQLite stores as NULL.
enum StoredType : int { kTypeInt = 1, kTypeFloat = 2, kTypeString = 3 };

// In WAL mode every commit appends to the log file with write(), which already survives a
// killed process; FULL also syncs the log at each commit, so that a phone whose battery dies
// keeps the last coins it was paid. It costs about one fsync per write (see bench/store).
constexpr const char* kSynchronousPragma = "PRAGMA synchronous=FULL";

// Another process of the game may hold the file for a moment.
constexpr int kBusyTimeoutMs = 2000;

using Value = Prefs::Value;
using MemoryMap = std::map<std::string, Value, std::less<>>;

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// SQLite's message for the connection, with the code's own text when it adds something.
std::string describe(sqlite3* db, int rc) {
    std::string code = sqlite3_errstr(rc);
    std::string message = db ? sqlite3_errmsg(db) : code;
    return message == code ? message : code + ": " + message;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

enum class OpenResult { Ok, Damaged, Unwritable, Failed };
struct OpenOutcome {
    OpenResult result;
    std::string reason;
};

class Store {
public:
    std::mutex mutex;
    // Lines are written after the mutex is released, so that a log observer may use the store.
    std::vector<std::pair<LogLevel, std::string>> pendingLogs;

    ~Store() { closeDb(); }

    void ensureOpen() {
        if (!opened_) openAt(Paths::dataDir());
    }

    void openAt(const std::filesystem::path& dir) {
        closeAll();
        opened_ = true;
        file_ = dir / Prefs::kFileName;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec); // a failure shows up when the file is opened
        openFile();
    }

    void closeAll() {
        closeDb();
        memory_.reset();
        opened_ = false;
        file_.clear();
    }

    std::filesystem::path storeFile() const { return db_ ? file_ : std::filesystem::path{}; }

    std::optional<Value> read(std::string_view key, bool retried = false) {
        ensureOpen();
        if (memory_) {
            auto it = memory_->find(key);
            if (it == memory_->end()) return std::nullopt;
            return it->second;
        }
        sqlite3_stmt* s = select_;
        sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(s);
        std::optional<Value> value;
        if (rc == SQLITE_ROW) value = decode(s, 0, 1);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) return value;
        const std::string reason = describe(db_, rc);
        if (isDamage(rc) && !retried) {
            recover(reason);
            return read(key, true);
        }
        logError("cannot read \"" + std::string(key) + "\" from " + file_.string() + ": " + reason);
        return std::nullopt;
    }

    void write(std::string_view key, const Value& value) {
        runWrite(
            &Store::upsert_,
            [&](sqlite3_stmt* s) {
                sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
                std::visit(
                    [&](const auto& v) {
                        using T = std::decay_t<decltype(v)>;
                        if constexpr (std::is_same_v<T, int>) {
                            sqlite3_bind_int(s, 2, kTypeInt);
                            sqlite3_bind_int(s, 3, v);
                        } else if constexpr (std::is_same_v<T, float>) {
                            sqlite3_bind_int(s, 2, kTypeFloat);
                            sqlite3_bind_double(s, 3, double(v));
                        } else {
                            sqlite3_bind_int(s, 2, kTypeString);
                            sqlite3_bind_text(s, 3, v.data(), int(v.size()), SQLITE_STATIC);
                        }
                    },
                    value);
            },
            [&](MemoryMap& m) { m.insert_or_assign(std::string(key), value); },
            "write \"" + std::string(key) + "\"");
    }

    void remove(std::string_view key) {
        runWrite(
            &Store::delete_,
            [&](sqlite3_stmt* s) { sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC); },
            [&](MemoryMap& m) {
                if (auto it = m.find(key); it != m.end()) m.erase(it);
            },
            "delete \"" + std::string(key) + "\"");
    }

    void removeAll() {
        runWrite(
            &Store::deleteAll_, [](sqlite3_stmt*) {}, [](MemoryMap& m) { m.clear(); }, "delete every key");
    }

private:
    bool opened_ = false;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    // Set while the store cannot be written: the session's values live here instead.
    std::optional<MemoryMap> memory_;

    void logError(std::string text) { pendingLogs.emplace_back(LogLevel::Error, std::move(text)); }
    void logInfo(std::string text) { pendingLogs.emplace_back(LogLevel::Info, std::move(text)); }

    static std::optional<Value> decode(sqlite3_stmt* s, int typeCol, int valueCol) {
        switch (sqlite3_column_int(s, typeCol)) {
        case kTypeInt: return Value{sqlite3_column_int(s, valueCol)};
        case kTypeFloat:
            if (sqlite3_column_type(s, valueCol) == SQLITE_NULL)
                return Value{std::numeric_limits<float>::quiet_NaN()};
            return Value{float(sqlite3_column_double(s, valueCol))};
        case kTypeString: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, valueCol));
            const int bytes = sqlite3_column_bytes(s, valueCol);
            return Value{text ? std::string(text, std::size_t(bytes)) : std::string()};
        }
        default: return std::nullopt; // written by something else: not ours to interpret
        }
    }

    // Runs one prepared write as its own transaction: it is committed when the step returns.
    template <class Bind, class InMemory>
    void runWrite(sqlite3_stmt* Store::*stmt, Bind bind, InMemory inMemory, const std::string& what,
                  bool retried = false) {
        ensureOpen();
        if (memory_) {
            inMemory(*memory_);
            return;
        }
        sqlite3_stmt* s = this->*stmt;
        bind(s);
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc == SQLITE_DONE) return;
        const std::string reason = describe(db_, rc);
        if (isDamage(rc) && !retried) {
            recover(reason);
            runWrite(stmt, bind, inMemory, what, true);
            return;
        }
        keepInMemory("cannot " + what + " (" + reason + ")");
        inMemory(*memory_);
    }

    int exec(const char* sql, std::string* firstValue = nullptr) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        if (rc != SQLITE_OK) return rc;
        bool first = true;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            if (first && firstValue) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                *firstValue = text ? text : "";
            }
            first = false;
        }
        sqlite3_finalize(s);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    OpenOutcome tryOpen() {
        int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            closeDb();
            return {OpenResult::Failed, reason};
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        if (sqlite3_db_readonly(db_, "main") == 1) return {OpenResult::Unwritable, "the file is read-only"};

        auto failure = [&](int code, OpenResult otherwise) {
            OpenResult r = isDamage(code) ? OpenResult::Damaged : isBusy(code) ? OpenResult::Unwritable : otherwise;
            return OpenOutcome{r, describe(db_, code)};
        };
        // The store is a few kilobytes, so checking every page at start costs nothing and finds
        // damage before a getter would quietly return defaults over it.
        std::string check;
        if ((rc = exec("PRAGMA quick_check", &check)) != SQLITE_OK) return failure(rc, OpenResult::Failed);
        if (check != "ok") return {OpenResult::Damaged, check};

        std::string mode;
        if ((rc = exec("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return failure(rc, OpenResult::Unwritable);
        if (mode != "wal") logInfo("write-ahead log unavailable for " + file_.string() + " (journal mode " + mode + ")");
        if ((rc = exec(kSynchronousPragma)) != SQLITE_OK) return failure(rc, OpenResult::Unwritable);
        rc = exec("CREATE TABLE IF NOT EXISTS prefs ("
                  "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID");
        if (rc != SQLITE_OK) return failure(rc, OpenResult::Unwritable);

        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&select_, "SELECT type, value FROM prefs WHERE key = ?1"},
            {&upsert_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
            {&delete_, "DELETE FROM prefs WHERE key = ?1"},
            {&deleteAll_, "DELETE FROM prefs"},
        };
        for (auto [slot, sql] : statements) {
            if ((rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr)) != SQLITE_OK) {
                // A database of another shape under our name is as unusable as a damaged one.
                return {OpenResult::Damaged, std::string("not a settings store: ") + sqlite3_errmsg(db_)};
            }
        }
        return {OpenResult::Ok, {}};
    }

    void openFile() {
        for (int attempt = 0;; ++attempt) {
            OpenOutcome out = tryOpen();
            switch (out.result) {
            case OpenResult::Ok: logInfo("settings store opened at " + file_.string()); return;
            case OpenResult::Unwritable: keepInMemory(out.reason); return;
            case OpenResult::Damaged:
            case OpenResult::Failed:
                closeDb();
                if (attempt == 0 && moveAside(out.reason)) continue;
                memory_.emplace();
                logError("settings store " + file_.string() + " cannot be opened (" + out.reason +
                         "); this session keeps its settings in memory");
                return;
            }
        }
    }

    // Damage found while running: the file goes aside and a fresh store takes its place.
    void recover(const std::string& reason) {
        closeDb();
        if (moveAside(reason)) {
            openFile();
        } else {
            memory_.emplace();
            logError("settings store " + file_.string() + " is damaged (" + reason +
                     ") and cannot be moved aside; this session keeps its settings in memory");
        }
    }

    // Renames the file (and its log) with a time suffix; returns false when there was nothing
    // to move or the rename failed, so that nothing is ever deleted.
    bool moveAside(const std::string& reason) {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(file_, ec))) return false;
        const std::string stamp = utcStamp();
        fs::path target;
        for (int n = 1;; ++n) {
            target = file_;
            target += ".corrupt-" + stamp + (n > 1 ? "-" + std::to_string(n) : std::string());
            if (!fs::exists(fs::symlink_status(target, ec))) break;
        }
        fs::rename(file_, target, ec);
        if (ec) {
            logError("cannot move the unusable settings store " + file_.string() + " aside: " + ec.message());
            return false;
        }
        for (const char* side : {"-wal", "-shm"}) {
            fs::path from = file_;
            from += side;
            fs::path to = target;
            to += side;
            if (fs::exists(fs::symlink_status(from, ec))) fs::rename(from, to, ec);
        }
        logError("settings store " + file_.string() + " could not be used (" + reason + "); moved it to " +
                 target.string() + " and started a fresh store");
        return true;
    }

    // From now on the session's values live in memory, starting from what is still readable.
    void keepInMemory(const std::string& reason) {
        MemoryMap values;
        if (db_) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &s, nullptr) == SQLITE_OK) {
                while (sqlite3_step(s) == SQLITE_ROW) {
                    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                    std::optional<Value> v = decode(s, 1, 2);
                    if (key && v) values.insert_or_assign(std::string(key, std::size_t(sqlite3_column_bytes(s, 0))), *v);
                }
            }
            sqlite3_finalize(s);
        }
        logError("settings store " + file_.string() + " cannot be written (" + reason +
                 "); this session keeps its settings in memory");
        closeDb();
        memory_ = std::move(values);
    }

    void closeDb() {
        for (sqlite3_stmt** s : {&select_, &upsert_, &delete_, &deleteAll_}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }
};

Store& instance() {
    static Store store;
    return store;
}

// Holds the store's mutex and writes the lines the call produced once it is released.
class Locked {
public:
    Locked() : store_(instance()), lock_(store_.mutex) {}
    ~Locked() {
        auto lines = std::move(store_.pendingLogs);
        store_.pendingLogs.clear();
        lock_.unlock();
        for (auto& [level, text] : lines) Log::write(level, kLogSource, text);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    Store* operator->() { return &store_; }

private:
    Store& store_;
    std::unique_lock<std::mutex> lock_;
};

template <class T>
T getAs(std::string_view key, T def) {
    std::optional<Value> v = Locked()->read(key);
    if (v)
        if (const T* p = std::get_if<T>(&*v)) return *p;
    return def;
}

} // namespace

void Prefs::open(const std::filesystem::path& dir) { Locked()->openAt(dir); }
void Prefs::close() { Locked()->closeAll(); }

int Prefs::GetInt(std::string_view key, int def) { return getAs<int>(key, def); }
void Prefs::SetInt(std::string_view key, int value) { Locked()->write(key, Value{value}); }

float Prefs::GetFloat(std::string_view key, float def) { return getAs<float>(key, def); }
void Prefs::SetFloat(std::string_view key, float value) { Locked()->write(key, Value{value}); }

std::string Prefs::GetString(std::string_view key, std::string_view def) {
    return getAs<std::string>(key, std::string(def));
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Locked()->write(key, Value{std::string(value)});
}

bool Prefs::HasKey(std::string_view key) { return Locked()->read(key).has_value(); }
void Prefs::DeleteKey(std::string_view key) { Locked()->remove(key); }
void Prefs::DeleteAll() { Locked()->removeAll(); }

std::optional<Prefs::Value> Prefs::get(std::string_view key) { return Locked()->read(key); }

std::filesystem::path Prefs::storeFile() {
    Locked store;
    return store->storeFile();
}

} // namespace gs
