#pragma once
// Another process of the game holding the settings store, as the store and the game's save
// notice meet it. Both hold a connection of their own to the file, as a second process would.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace gs::test {

// In the middle of a long write: it holds the write lock.
class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        exec("BEGIN IMMEDIATE");
    }
    ~LockHolder() { release(); }
    void release() {
        if (!db_) return;
        exec("ROLLBACK");
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    void exec(const char* sql) { EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
};

// Keeps the file locked after its write, the newest value only in its log: what a reader that
// gets past the lock finds in the main file is older.
class ExclusiveWriter {
public:
    ExclusiveWriter(const std::filesystem::path& file, int coins) {
        sqlite3_open(file.c_str(), &db_);
        exec("PRAGMA locking_mode=EXCLUSIVE");
        exec(("INSERT OR REPLACE INTO prefs (key, type, value) VALUES ('coins', 1, " + std::to_string(coins) + ")").c_str());
    }
    ~ExclusiveWriter() { release(); }
    void release() { // closing checkpoints the log into the main file
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    void exec(const char* sql) { EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
};

} // namespace gs::test
