#pragma once
// Small RAII wrappers over SQLite shared by the save store and analytics, and the one way we
// set an unreadable file aside (renamed, never deleted).
#include <sqlite3.h>

#include <string>
#include <string_view>

namespace platform {

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
    Statement& operator=(Statement&& o) noexcept;

    explicit operator bool() const { return s_ != nullptr; }
    sqlite3_stmt* get() const { return s_; }
    // Runs to completion once; returns the SQLite result code (SQLITE_DONE on success).
    int run();
    void reset();

private:
    sqlite3_stmt* s_ = nullptr;
};

class Database {
public:
    Database() = default;
    ~Database() { close(); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (creating if asked) a file, or ":memory:". A statement waits up to `busyMillis`
    // for a lock held by another connection. Returns the SQLite result code.
    int open(const std::string& path, int flags, int busyMillis = 2000);
    // Closes; with keepWal the write-ahead log is left as it is (nothing is copied into
    // the main file), which is what we want once the disk has started failing.
    void close(bool keepWal = false);
    explicit operator bool() const { return db_ != nullptr; }
    sqlite3* get() const { return db_; }
    std::string error() const;

    // Runs statements that return no rows we need.
    int exec(const std::string& sql);
    // First column of the first row as text ("" when no row), or nullopt-like failure via rc.
    int queryText(const std::string& sql, std::string& out);
    int queryInt(const std::string& sql, long long& out);

private:
    sqlite3* db_ = nullptr;
};

// "20261223-095700" in UTC, for names of files set aside.
std::string fileTimestamp();
// A "file:" address that opens `path` as immutable (no locks, no side files).
std::string immutableUri(const std::string& path);
// How many files set aside are kept per save; older ones go, the newest always stays.
constexpr int kKeptAside = 5;
// Renames `path` (and its -wal and -shm companions) to "<path>.corrupt-<timestamp>"; returns
// the new name of the main file, or "" with `error` set when the rename failed. Then removes
// the oldest of the files set aside beyond kKeptAside.
std::string moveAside(const std::string& path, std::string& error);
// Renames only the -wal and -shm files beside `path` to "<path>.leftover-<timestamp>-wal"
// (and -shm), leaving the main file where it is; returns that name without the suffix.
std::string moveSideFilesAside(const std::string& path, std::string& error);
// Removes the oldest sets of files set aside beside `path` beyond `keep`; the set named
// `justMade` (the main name, without -wal or -shm) always stays.
void pruneSetAside(const std::string& path, const std::string& justMade, int keep = kKeptAside);
// True when the SQLite result code means the disk or the folder cannot take writes.
bool isStorageFailure(int rc);
// A short human reason for a failed write ("the disk is full", "the save folder is read-only").
std::string storageReason(int rc);
// What the player can do about it ("free some space on the disk").
std::string storageAdvice(int rc);

} // namespace platform
