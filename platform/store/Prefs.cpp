#include "platform/store/Prefs.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/store/recover/sqlite3recover.h"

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
// Once a write has already missed the disk, each later one tries again but does not stall the
// game for long while the file is still held.
constexpr int kRetryBusyTimeoutMs = 100;
// Opening at start waits this long in all for another process to let go of the file (a notice
// says so as soon as the wait begins); past it the game starts without writing to the store.
constexpr int kStartWaitMs = 1500;

// One deadline shared by every connection the opening makes, so that the whole opening waits
// at most kStartWaitMs, and the notice is written once, when the first of them finds the lock.
struct StartWait {
    std::chrono::steady_clock::time_point deadline;
    std::filesystem::path file;
    bool noticed = false;
    bool hitLock = false;
};
int waitAtStart(void* arg, int) {
    auto* wait = static_cast<StartWait*>(arg);
    wait->hitLock = true;
    if (!wait->noticed) {
        wait->noticed = true;
        // Written at once rather than after the store's mutex is released: the player is to
        // see why the start pauses while it pauses. No log sink uses the store.
        Log::warning(kLogSource, "settings store " + wait->file.string() + " is in use by another process; waiting up to " +
                                     std::to_string(kStartWaitMs / 1000) + "." + std::to_string(kStartWaitMs % 1000 / 100) +
                                     " s for it");
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= wait->deadline) return 0;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(std::chrono::milliseconds(20), wait->deadline - now));
    return 1;
}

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

std::atomic<Prefs::WriteStateListener> gWriteStateListener{nullptr};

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

// What one attempt at opening the file for writing found.
enum class OpenResult { Ok, Damaged, Trouble };
struct OpenOutcome {
    OpenResult result;
    std::string reason;
    int code = SQLITE_OK; // SQLite's code of the failure, when there was one
};

// A change the session made while the file could not be written: a value, or a deletion.
using Change = std::optional<Value>;

// Each caller learns why its own last write did not reach the disk.
thread_local std::string tLastWriteError;

std::optional<Value> decode(sqlite3_stmt* s, int typeCol, int valueCol) {
    switch (sqlite3_column_int(s, typeCol)) {
        case kTypeInt: return Value{sqlite3_column_int(s, valueCol)};
        case kTypeFloat:
            if (sqlite3_column_type(s, valueCol) == SQLITE_NULL) return Value{std::numeric_limits<float>::quiet_NaN()};
            return Value{float(sqlite3_column_double(s, valueCol))};
        case kTypeString: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, valueCol));
            const int bytes = sqlite3_column_bytes(s, valueCol);
            return Value{text ? std::string(text, std::size_t(bytes)) : std::string()};
        }
        default: return std::nullopt; // written by something else: not ours to interpret
    }
}

void bindValue(sqlite3_stmt* s, const Value& value) {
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
}

int exec(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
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

// Reads rows in key order until the end or the first error; returns SQLITE_OK or the error.
int scanRows(sqlite3* db, const char* sql, MemoryMap& into) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::optional<Value> v = decode(s, 1, 2);
        if (key && v) into.emplace(std::string(key, std::size_t(sqlite3_column_bytes(s, 0))), std::move(*v));
    }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Every value that can be read through `db`. The keys are one b-tree: a scan from each end gets
// past a damaged page from both sides, so one bad page costs only the keys it held.
struct Rows {
    MemoryMap values;
    int rc = SQLITE_OK;
    std::string reason;
};
Rows readEverything(sqlite3* db) {
    Rows rows;
    rows.rc = scanRows(db, "SELECT key, type, value FROM prefs ORDER BY key", rows.values);
    if (rows.rc != SQLITE_OK) {
        rows.reason = describe(db, rows.rc);
        scanRows(db, "SELECT key, type, value FROM prefs ORDER BY key DESC", rows.values);
    }
    return rows;
}

std::string uriEscape(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", unsigned(static_cast<unsigned char>(c)));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

// The bytes of a damaged file as pages, for the recovery extension: a read-only
// "sqlite_dbpage" table (pgno, data, and the schema it is asked for), which the installed
// library lacks. Pages past the end of a file cut short are not there.
struct PageImage {
    std::string bytes;
    std::uint32_t pageSize = 4096;
    std::uint32_t pages() const { return std::uint32_t(bytes.size() / pageSize); }
};

struct PageTable : sqlite3_vtab {
    const PageImage* image = nullptr;
};
struct PageCursor : sqlite3_vtab_cursor {
    std::uint32_t pgno = 0, last = 0;
};

int pageConnect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out, char**) {
    const int rc = sqlite3_declare_vtab(db, "CREATE TABLE x(pgno INTEGER, data BLOB, schema HIDDEN)");
    if (rc != SQLITE_OK) return rc;
    auto* table = new PageTable{};
    table->image = static_cast<const PageImage*>(aux);
    *out = table;
    return SQLITE_OK;
}
int pageDisconnect(sqlite3_vtab* table) {
    delete static_cast<PageTable*>(table);
    return SQLITE_OK;
}
// Plan 1 bit: a page number is given; plan 2 bit: a schema is given (any, there is only one).
int pageBestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
    int plan = 0, arg = 0;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (!c.usable || c.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
        if (c.iColumn == 0 && !(plan & 1)) {
            plan |= 1;
            info->aConstraintUsage[i].argvIndex = ++arg;
            info->aConstraintUsage[i].omit = 1;
        }
    }
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (c.usable && c.op == SQLITE_INDEX_CONSTRAINT_EQ && c.iColumn == 2 && !(plan & 2)) {
            plan |= 2;
            info->aConstraintUsage[i].argvIndex = ++arg;
            info->aConstraintUsage[i].omit = 1;
        }
    }
    info->idxNum = plan;
    info->estimatedCost = (plan & 1) ? 1.0 : 1000.0;
    return SQLITE_OK;
}
int pageOpen(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
    *out = new PageCursor{};
    return SQLITE_OK;
}
int pageClose(sqlite3_vtab_cursor* cursor) {
    delete static_cast<PageCursor*>(cursor);
    return SQLITE_OK;
}
int pageFilter(sqlite3_vtab_cursor* base, int plan, const char*, int argc, sqlite3_value** argv) {
    auto* cursor = static_cast<PageCursor*>(base);
    const PageImage& image = *static_cast<PageTable*>(base->pVtab)->image;
    cursor->pgno = 1;
    cursor->last = image.pages();
    if ((plan & 1) && argc > 0) {
        const sqlite3_int64 wanted = sqlite3_value_int64(argv[0]);
        if (wanted < 1 || wanted > sqlite3_int64(image.pages())) {
            cursor->pgno = 1;
            cursor->last = 0;
        } else {
            cursor->pgno = cursor->last = std::uint32_t(wanted);
        }
    }
    return SQLITE_OK;
}
int pageNext(sqlite3_vtab_cursor* base) {
    ++static_cast<PageCursor*>(base)->pgno;
    return SQLITE_OK;
}
int pageEof(sqlite3_vtab_cursor* base) {
    auto* cursor = static_cast<PageCursor*>(base);
    return cursor->pgno > cursor->last;
}
int pageColumn(sqlite3_vtab_cursor* base, sqlite3_context* ctx, int column) {
    auto* cursor = static_cast<PageCursor*>(base);
    const PageImage& image = *static_cast<PageTable*>(base->pVtab)->image;
    if (column == 0) {
        sqlite3_result_int64(ctx, cursor->pgno);
    } else if (column == 1) {
        std::string page(image.pageSize, '\0');
        const std::size_t at = std::size_t(cursor->pgno - 1) * image.pageSize;
        if (at < image.bytes.size()) image.bytes.copy(page.data(), image.pageSize, at);
        sqlite3_result_blob(ctx, page.data(), int(page.size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_result_text(ctx, "main", -1, SQLITE_STATIC);
    }
    return SQLITE_OK;
}
int pageRowid(sqlite3_vtab_cursor* base, sqlite3_int64* rowid) {
    *rowid = static_cast<PageCursor*>(base)->pgno;
    return SQLITE_OK;
}

sqlite3_module pageModule() {
    sqlite3_module m{};
    m.xConnect = pageConnect; // no xCreate: eponymous only, as the library's own
    m.xBestIndex = pageBestIndex;
    m.xDisconnect = pageDisconnect;
    m.xOpen = pageOpen;
    m.xClose = pageClose;
    m.xFilter = pageFilter;
    m.xNext = pageNext;
    m.xEof = pageEof;
    m.xColumn = pageColumn;
    m.xRowid = pageRowid;
    return m;
}

// Every settings row SQLite's recovery extension finds on the intact pages of a damaged file,
// whether or not the key tree above them still leads there: rows of the prefs table, and rows
// of three fields shaped like ours on pages no table claims (the schema page itself may be
// what is damaged). The file is read as it is, without its log.
MemoryMap recoverRows(const std::filesystem::path& file) {
    MemoryMap found;
    PageImage image;
    {
        std::ifstream in(file, std::ios::binary);
        image.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    constexpr std::size_t kMaxImage = 64u << 20; // a store is a few kilobytes
    if (image.bytes.size() < 512 || image.bytes.size() > kMaxImage) return found;
    const std::uint32_t declared =
        std::uint32_t(static_cast<unsigned char>(image.bytes[16])) << 8 | static_cast<unsigned char>(image.bytes[17]);
    const std::uint32_t pageSize = declared == 1 ? 65536 : declared;
    if (pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0) image.pageSize = pageSize;
    // A last page cut short would hand out values with their ends missing: it is left out.
    image.bytes.resize(image.bytes.size() / image.pageSize * image.pageSize);
    image.bytes[18] = image.bytes[19] = 1; // read as a plain file: the log is not part of the copy

    sqlite3* in = nullptr;
    sqlite3* out = nullptr;
    const sqlite3_module module = pageModule();
    auto done = [&] {
        sqlite3_close(in);
        sqlite3_close(out);
        return found;
    };
    if (sqlite3_open_v2(":memory:", &in, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_open_v2(":memory:", &out, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return done();
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(image.bytes.size()));
    if (!copy) return done();
    std::memcpy(copy, image.bytes.data(), image.bytes.size());
    if (sqlite3_deserialize(in, "main", copy, sqlite3_int64(image.bytes.size()), sqlite3_int64(image.bytes.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK ||
        sqlite3_create_module(in, "sqlite_dbpage", &module, &image) != SQLITE_OK)
        return done();

    // The extension hands over SQL that rebuilds what it found; it runs on a scratch database.
    auto run = [](void* ctx, const char* sql) {
        sqlite3_exec(static_cast<sqlite3*>(ctx), sql, nullptr, nullptr, nullptr);
        return SQLITE_OK; // a statement that fails loses its rows only, not the rest
    };
    sqlite3_recover* recover = sqlite3_recover_init_sql(in, "main", run, out);
    const char* lostAndFound = "lost_and_found";
    sqlite3_recover_config(recover, SQLITE_RECOVER_LOST_AND_FOUND, const_cast<char*>(lostAndFound));
    int freelistCorrupt = 1; // the free list is not trusted: pages on it are searched too
    sqlite3_recover_config(recover, SQLITE_RECOVER_FREELIST_CORRUPT, &freelistCorrupt);
    sqlite3_recover_run(recover);
    sqlite3_recover_finish(recover);

    MemoryMap fromTable;
    scanRows(out, "SELECT key, type, value FROM prefs ORDER BY key", fromTable);
    scanRows(out,
             "SELECT c0, c1, c2 FROM lost_and_found WHERE nfield = 3 AND typeof(c0) = 'text' "
             "AND c1 IN (1, 2, 3) ORDER BY c0",
             found);
    fromTable.merge(found); // the table's rows first: a row of the tree wins over a stray copy
    found = std::move(fromTable);
    return done();
}

// Reads a store file without writing anything: not its log, not its shared-memory index.
Rows readFileReadOnly(const std::filesystem::path& file, StartWait* wait = nullptr) {
    Rows rows;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return rows;
    auto attempt = [&](const std::string& name, int flags) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        Rows r;
        if (rc != SQLITE_OK) {
            r.rc = rc;
            r.reason = describe(db, rc);
        } else {
            sqlite3_extended_result_codes(db, 1);
            if (wait)
                sqlite3_busy_handler(db, waitAtStart, wait);
            else
                sqlite3_busy_timeout(db, kBusyTimeoutMs);
            r = readEverything(db);
        }
        sqlite3_close_v2(db);
        return r;
    };
    rows = attempt(file.string(), SQLITE_OPEN_READONLY);
    if (rows.rc == SQLITE_OK) return rows;
    if (isDamage(rows.rc)) {
        // What the ordinary read got (it reads the log too) wins over what recovery finds on
        // the pages of the main file alone.
        MemoryMap more = recoverRows(file);
        rows.values.merge(more);
        return rows;
    }
    // A write-ahead-log store cannot be read this way in a folder where its index cannot be
    // made. Without a log to replay, the main file holds everything and can be read as it is.
    std::filesystem::path wal = file;
    wal += "-wal";
    const bool walHolds = std::filesystem::exists(wal, ec) && std::filesystem::file_size(wal, ec) > 0;
    Rows fixed = attempt("file:" + uriEscape(std::filesystem::absolute(file, ec).string()) + "?immutable=1",
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (walHolds && fixed.rc == SQLITE_OK) {
        fixed.rc = SQLITE_CANTOPEN;
        fixed.reason = "the changes in its write-ahead log could not be read";
    }
    return fixed.values.size() >= rows.values.size() ? fixed : rows;
}

class Store {
public:
    std::mutex mutex;
    // Lines are written after the mutex is released, so that a log observer may use the store.
    std::vector<std::pair<LogLevel, std::string>> pendingLogs;
    // Whether the listener is to hear of the call: a write was refused, or the refusal changed
    // from what it was last told.
    bool writeRefused = false;
    Prefs::Refusal announced = Prefs::Refusal::None;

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
        // Killed between moving a damaged store aside and putting the salvaged one in its place:
        // the salvaged one is complete (it was closed before the move) and takes its place now.
        std::filesystem::path salvaged = file_;
        salvaged += ".salvage";
        if (!std::filesystem::exists(file_, ec) && std::filesystem::exists(salvaged, ec))
            std::filesystem::rename(salvaged, file_, ec);
        openFile();
    }

    void closeAll() {
        closeDb();
        memory_.reset();
        unsaved_.clear();
        clearAll_ = false;
        trouble_.clear();
        troubleLogged_ = false;
        readAtStart_.reset();
        newerOnDisk_ = false;
        heldElsewhere_ = false;
        opened_ = false;
        file_.clear();
    }

    std::filesystem::path storeFile() const { return db_ && !memory_ ? file_ : std::filesystem::path{}; }

    Prefs::Refusal refusal() const {
        if (!memory_) return Prefs::Refusal::None;
        if (newerOnDisk_) return Prefs::Refusal::NewerElsewhere;
        if (readAtStart_ || heldElsewhere_) return Prefs::Refusal::HeldElsewhere;
        return Prefs::Refusal::Storage;
    }
    Prefs::WriteState writeState() const {
        if (!memory_) return {};
        return {refusal(), trouble_};
    }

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
            closeDb();
            replaceDamaged(reason, readFileReadOnly(file_).values);
            return read(key, true);
        }
        logError("cannot read \"" + std::string(key) + "\" from " + file_.string() + ": " + reason);
        return std::nullopt;
    }

    // Applies one change (a value, a deletion, or with `all` the deletion of every key); true
    // once it is on disk.
    bool change(std::string_view key, const Change& value, bool all = false, bool retried = false) {
        ensureOpen();
        if (memory_) {
            keepChange(key, value, all);
            if (writeBack()) {
                tLastWriteError.clear();
                return true;
            }
            tLastWriteError = "not saved: " + trouble_;
            writeRefused = true;
            return false;
        }
        sqlite3_stmt* s = all ? deleteAll_ : value ? upsert_ : delete_;
        if (!all) sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (value) bindValue(s, *value);
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc == SQLITE_DONE) {
            tLastWriteError.clear();
            return true;
        }
        const std::string reason = describe(db_, rc);
        if (isDamage(rc) && !retried) {
            closeDb();
            replaceDamaged(reason, readFileReadOnly(file_).values);
            return change(key, value, all, true);
        }
        heldElsewhere_ = isBusy(rc);
        enterTrouble(reason);
        keepChange(key, value, all);
        tLastWriteError = "not saved: " + trouble_;
        writeRefused = true;
        return false;
    }

private:
    bool opened_ = false;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    // Set while the file cannot be written: every value the session sees.
    std::optional<MemoryMap> memory_;
    // What the session changed since then, still to be written, and whether it deleted every
    // key first.
    std::map<std::string, Change, std::less<>> unsaved_;
    bool clearAll_ = false;
    std::string trouble_;
    bool troubleLogged_ = false;
    // Set when the opening could not read the file past another process's lock: what it could
    // read then (the main file without its log, possibly older than what the other process
    // wrote). Nothing is written until the file shows exactly these values again, so that a
    // value derived from an old one never replaces a newer one.
    std::optional<MemoryMap> readAtStart_;
    // The file turned out to hold other values than those read at start: no write this session.
    bool newerOnDisk_ = false;
    // The last attempt to write failed on another process's lock rather than on the storage.
    bool heldElsewhere_ = false;

    void logError(std::string text) { pendingLogs.emplace_back(LogLevel::Error, std::move(text)); }
    void logInfo(std::string text) { pendingLogs.emplace_back(LogLevel::Info, std::move(text)); }

    void keepChange(std::string_view key, const Change& value, bool all) {
        if (all) {
            memory_->clear();
            unsaved_.clear();
            clearAll_ = true;
            return;
        }
        if (value)
            memory_->insert_or_assign(std::string(key), *value);
        else if (auto it = memory_->find(key); it != memory_->end())
            memory_->erase(it);
        unsaved_.insert_or_assign(std::string(key), value);
    }

    // `wait` set: the opening at start, whose waits for a lock share one deadline; otherwise
    // each wait for a lock lasts at most `busyMs`.
    OpenOutcome tryOpen(StartWait* wait = nullptr, int busyMs = kBusyTimeoutMs) {
        int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            std::string reason = describe(db_, rc);
            closeDb();
            return {isDamage(rc) ? OpenResult::Damaged : OpenResult::Trouble, reason, rc};
        }
        sqlite3_extended_result_codes(db_, 1);
        if (wait)
            sqlite3_busy_handler(db_, waitAtStart, wait);
        else
            sqlite3_busy_timeout(db_, busyMs);
        if (sqlite3_db_readonly(db_, "main") == 1) return {OpenResult::Trouble, "the file is read-only"};

        auto failure = [&](int code) {
            return OpenOutcome{isDamage(code) ? OpenResult::Damaged : OpenResult::Trouble, describe(db_, code), code};
        };
        // The store is a few kilobytes, so checking every page at start costs nothing and finds
        // damage before a getter would quietly return defaults over it.
        std::string check;
        if ((rc = exec(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) return failure(rc);
        if (check != "ok") return {OpenResult::Damaged, check};

        std::string mode;
        if ((rc = exec(db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return failure(rc);
        if (mode != "wal") logInfo("write-ahead log unavailable for " + file_.string() + " (journal mode " + mode + ")");
        if ((rc = exec(db_, kSynchronousPragma)) != SQLITE_OK) return failure(rc);
        rc = exec(db_, "CREATE TABLE IF NOT EXISTS prefs ("
                       "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID");
        if (rc != SQLITE_OK) return failure(rc);

        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&select_, "SELECT type, value FROM prefs WHERE key = ?1"},
            {&upsert_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
            {&delete_, "DELETE FROM prefs WHERE key = ?1"},
            {&deleteAll_, "DELETE FROM prefs"},
        };
        for (auto [slot, sql] : statements) {
            if ((rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr)) != SQLITE_OK) {
                if ((rc & 0xff) != SQLITE_ERROR) return failure(rc);
                // A database of another shape under our name is as unusable as a damaged one.
                return {OpenResult::Damaged, std::string("not a settings store: ") + sqlite3_errmsg(db_)};
            }
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        return {OpenResult::Ok, {}};
    }

    void openFile() {
        StartWait wait{std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartWaitMs), file_};
        OpenOutcome out = tryOpen(&wait);
        switch (out.result) {
            case OpenResult::Ok: logInfo("settings store opened at " + file_.string()); return;
            case OpenResult::Trouble: {
                closeDb();
                Rows rows = readFileReadOnly(file_, &wait);
                std::string reason = out.reason;
                if (rows.rc != SQLITE_OK) reason += "; reading it: " + rows.reason;
                if (wait.hitLock) {
                    readAtStart_ = rows.values;
                    reason = "another process holds it (" + out.reason +
                             "), so its newest values could not be read and are not written over";
                    trouble_ = reason;
                    troubleLogged_ = true;
                    memory_ = std::move(rows.values);
                    logError("settings store " + file_.string() + " cannot be read in full: " + reason +
                             "; this session refuses every write until the file can be read again");
                    return;
                }
                heldElsewhere_ = isBusy(out.code);
                startKeepingInMemory(std::move(rows.values), reason);
                return;
            }
            case OpenResult::Damaged:
                closeDb();
                replaceDamaged(out.reason, readFileReadOnly(file_).values);
                return;
        }
    }

    // The file could be read but a write failed: serve everything it holds from memory.
    void enterTrouble(const std::string& reason) {
        Rows rows = db_ ? readEverything(db_) : readFileReadOnly(file_);
        closeDb();
        startKeepingInMemory(std::move(rows.values), reason);
    }

    void startKeepingInMemory(MemoryMap values, const std::string& reason) {
        closeDb();
        memory_ = std::move(values);
        trouble_ = reason;
        if (!troubleLogged_) {
            troubleLogged_ = true;
            logError("settings store " + file_.string() + " cannot be written (" + reason +
                     "); this session keeps its settings in memory and writes them once it can");
        }
    }

    // While in memory: tries the file again and writes every change kept since.
    bool writeBack() {
        if (newerOnDisk_) return false;
        closeDb();
        OpenOutcome out = tryOpen(nullptr, kRetryBusyTimeoutMs);
        if (out.result == OpenResult::Ok && readAtStart_) {
            Rows now = readEverything(db_);
            if (now.rc != SQLITE_OK) {
                out = {OpenResult::Trouble, describe(db_, now.rc), now.rc};
            } else if (now.values != *readAtStart_) {
                closeDb();
                newerOnDisk_ = true;
                trouble_ = "another process wrote newer values than this session could read at start; "
                           "restart the game to use them";
                logError("settings store " + file_.string() + ": " + trouble_ + " (this session's changes are not saved)");
                return false;
            } else {
                readAtStart_.reset(); // what the session started from is what the file holds
            }
        }
        if (out.result == OpenResult::Damaged) {
            closeDb();
            MemoryMap values = *memory_;
            memory_.reset();
            unsaved_.clear();
            clearAll_ = false;
            replaceDamaged(out.reason, std::move(values));
            return !memory_;
        }
        if (out.result == OpenResult::Ok) {
            std::string reason;
            sqlite3_busy_timeout(db_, kRetryBusyTimeoutMs);
            const int rc = writeUnsaved(reason);
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
            if (rc == SQLITE_OK) {
                const std::size_t count = unsaved_.size() + (clearAll_ ? 1 : 0);
                memory_.reset();
                unsaved_.clear();
                clearAll_ = false;
                trouble_.clear();
                troubleLogged_ = false;
                heldElsewhere_ = false;
                logInfo("settings store " + file_.string() + " can be written again; saved the " + std::to_string(count) +
                        " change(s) kept in memory");
                return true;
            }
            out.reason = reason;
            out.code = rc;
        }
        closeDb();
        heldElsewhere_ = isBusy(out.code);
        trouble_ = readAtStart_ ? "another process still holds it (" + out.reason +
                                      "); nothing is written until its newest values can be read"
                                : out.reason;
        return false;
    }

    int writeUnsaved(std::string& reason) {
        int rc = exec(db_, "BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) {
            reason = describe(db_, rc);
            return rc;
        }
        if (clearAll_) rc = exec(db_, "DELETE FROM prefs");
        for (auto it = unsaved_.begin(); rc == SQLITE_OK && it != unsaved_.end(); ++it) {
            sqlite3_stmt* s = it->second ? upsert_ : delete_;
            sqlite3_bind_text(s, 1, it->first.data(), int(it->first.size()), SQLITE_STATIC);
            if (it->second) bindValue(s, *it->second);
            rc = sqlite3_step(s);
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        if (rc == SQLITE_OK) rc = exec(db_, "COMMIT");
        if (rc != SQLITE_OK) {
            reason = describe(db_, rc);
            exec(db_, "ROLLBACK");
            return rc;
        }
        return SQLITE_OK;
    }

    // A damaged file: `values` (what could be read from it) go into a fresh file first; only
    // then is the damaged one renamed aside and the fresh one put in its place. Until all of
    // that has worked, the damaged file stays where it is and the session runs from memory.
    void replaceDamaged(const std::string& reason, MemoryMap values) {
        namespace fs = std::filesystem;
        closeDb();
        fs::path fresh = file_;
        fresh += ".salvage";
        std::error_code ec;
        fs::remove(fresh, ec); // an unfinished attempt of an earlier run; the damaged file still holds its values
        std::string failure = writeFreshStore(fresh, values);
        if (failure.empty() && !moveAside(reason)) failure = "it cannot be moved aside";
        if (failure.empty()) {
            fs::rename(fresh, file_, ec);
            if (ec) failure = "the fresh store cannot be put in its place: " + ec.message();
        }
        if (!failure.empty()) {
            fs::remove(fresh, ec);
            startKeepingInMemory(std::move(values), "it is damaged (" + reason + ") and " + failure);
            unsaved_.clear();
            for (auto& [k, v] : *memory_) unsaved_.emplace(k, v);
            return;
        }
        logError("settings store " + file_.string() + ": " + std::to_string(values.size()) +
                 " value(s) were read back from the damaged file into the fresh store");
        OpenOutcome out = tryOpen();
        if (out.result != OpenResult::Ok) {
            closeDb();
            heldElsewhere_ = isBusy(out.code);
            startKeepingInMemory(std::move(values), out.reason);
            return;
        }
        logInfo("settings store opened at " + file_.string());
    }

    // Writes `values` into a new store file at `path`; returns why it failed, or nothing.
    static std::string writeFreshStore(const std::filesystem::path& path, const MemoryMap& values) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        auto step = [&](int r) {
            if (rc == SQLITE_OK) rc = r;
        };
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            step(exec(db, kSynchronousPragma));
            step(exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID"));
            step(exec(db, "BEGIN"));
            sqlite3_stmt* s = nullptr;
            step(sqlite3_prepare_v2(db, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1, &s, nullptr));
            for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) {
                sqlite3_bind_text(s, 1, it->first.data(), int(it->first.size()), SQLITE_STATIC);
                bindValue(s, it->second);
                const int r = sqlite3_step(s);
                sqlite3_reset(s);
                step(r == SQLITE_DONE ? SQLITE_OK : r);
            }
            sqlite3_finalize(s);
            step(exec(db, "COMMIT"));
        }
        std::string reason = rc == SQLITE_OK ? std::string() : "a fresh store cannot be written: " + describe(db, rc);
        if (sqlite3_close(db) != SQLITE_OK && reason.empty()) reason = "a fresh store cannot be closed";
        return reason;
    }

    // Renames the file (and its log) with a time suffix; returns false when there was nothing
    // to move or the rename failed, so that nothing is ever deleted.
    bool moveAside(const std::string& reason) {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(file_, ec))) return true; // nothing there to keep
        const std::string stamp = utcStamp();
        fs::path target;
        for (int n = 1;; ++n) {
            target = file_;
            target += ".corrupt-" + stamp + (n > 1 ? "-" + std::to_string(n) : std::string());
            if (!fs::exists(fs::symlink_status(target, ec))) break;
        }
        fs::rename(file_, target, ec);
        if (ec) {
            logError("cannot move the damaged settings store " + file_.string() + " aside: " + ec.message());
            return false;
        }
        for (const char* side : {"-wal", "-shm"}) {
            fs::path from = file_;
            from += side;
            fs::path to = target;
            to += side;
            if (fs::exists(fs::symlink_status(from, ec))) fs::rename(from, to, ec);
        }
        logError("settings store " + file_.string() + " could not be used (" + reason + "); moved it to " + target.string() +
                 " and started a fresh store");
        return true;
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
        const Prefs::Refusal now = store_.refusal();
        const bool tell = store_.writeRefused || now != store_.announced;
        store_.writeRefused = false;
        store_.announced = now;
        lock_.unlock();
        for (auto& [level, text] : lines) Log::write(level, kLogSource, text);
        if (tell)
            if (Prefs::WriteStateListener listener = gWriteStateListener.load()) listener();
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
bool Prefs::SetInt(std::string_view key, int value) { return Locked()->change(key, Value{value}); }

float Prefs::GetFloat(std::string_view key, float def) { return getAs<float>(key, def); }
bool Prefs::SetFloat(std::string_view key, float value) { return Locked()->change(key, Value{value}); }

std::string Prefs::GetString(std::string_view key, std::string_view def) { return getAs<std::string>(key, std::string(def)); }
bool Prefs::SetString(std::string_view key, std::string_view value) { return Locked()->change(key, Value{std::string(value)}); }

bool Prefs::HasKey(std::string_view key) { return Locked()->read(key).has_value(); }
bool Prefs::DeleteKey(std::string_view key) { return Locked()->change(key, std::nullopt); }
bool Prefs::DeleteAll() { return Locked()->change({}, std::nullopt, true); }

std::string Prefs::lastWriteError() { return tLastWriteError; }

std::optional<Prefs::Value> Prefs::get(std::string_view key) { return Locked()->read(key); }

Prefs::WriteState Prefs::writeState() {
    Locked store;
    return store->writeState();
}

void Prefs::setWriteStateListener(WriteStateListener listener) { gWriteStateListener.store(listener); }

std::filesystem::path Prefs::storeFile() {
    Locked store;
    return store->storeFile();
}

} // namespace gs
