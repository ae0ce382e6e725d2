// Reads from the cache, per-frame batched commits and durable saves of the SQLite store.
#include "platform/sqlite_preference_store.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

namespace fw::platform {
namespace {

// After a failed write, frames to wait before trying again: a full disk should not cost a
// failed transaction and a log line every frame.
constexpr int kRetryFrames = 60;

bool Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

}  // namespace

void CloseSqlite(sqlite3* db, detail::SqliteStatements& s) {
    for (sqlite3_stmt* statement : {s.begin, s.commit, s.rollback, s.upsert, s.clear}) {
        sqlite3_finalize(statement);
    }
    s = {};
    sqlite3_close_v2(db);
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path path, sqlite3* db,
                                             detail::SqliteStatements statements,
                                             PreferenceCache cache)
    : path_(std::move(path)), db_(db), statements_(statements), cache_(std::move(cache)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    Commit(true);
    if (db_ != nullptr) CloseSqlite(db_, statements_);
}

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    return cache_.GetInt(key, defaultValue);
}

float SqlitePreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return cache_.GetFloat(key, defaultValue);
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    return cache_.Has(key);
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    cache_.Set(key, value);
}

void SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
    cache_.Set(key, value);
}

void SqlitePreferenceStore::DeleteAll() {
    cache_.Clear();
    Commit(true);
}

void SqlitePreferenceStore::Save() {
    Commit(true);
}

void SqlitePreferenceStore::CommitDirty() {
    if (db_ == nullptr || !cache_.HasPending()) return;
    if (framesUntilRetry_ > 0) {
        --framesUntilRetry_;
        return;
    }
    Commit(false);
}

// Per-frame commits run with synchronous=NORMAL: in WAL mode they survive a killed process but
// not a power cut. A durable commit then checkpoints the WAL, which makes SQLite fsync the WAL
// first and the database after, so every earlier frame's commit is on disk too. A Save with
// nothing new since the last durable point does no I/O.
bool SqlitePreferenceStore::Commit(bool durable) {
    if (db_ == nullptr) return false;
    if (cache_.HasPending()) {
        if (!WritePending()) return false;
        unsynced_ = true;
    }
    if (durable && unsynced_) {
        const int rc =
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            NoteWriteFailure(sqlite3_errmsg(db_));
            return false;
        }
        unsynced_ = false;
    }
    if (failing_) {
        failing_ = false;
        spdlog::info("preferences: writing {} works again", path_.string());
    }
    return true;
}

bool SqlitePreferenceStore::WritePending() {
    if (!Run(statements_.begin)) {
        NoteWriteFailure(sqlite3_errmsg(db_));
        return false;
    }
    bool ok = !cache_.clearPending() || Run(statements_.clear);
    sqlite3_stmt* upsert = statements_.upsert;
    for (const PreferenceCache::Item* item : cache_.dirtyItems()) {
        if (!ok) break;
        const std::string& key = item->first;
        // The key string lives in the cache's map node, so SQLite need not copy it.
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&item->second.value)) {
            sqlite3_bind_int(upsert, 2, kPreferenceKindInt);
            sqlite3_bind_int(upsert, 3, *i);
        } else {
            // SQLite stores a NaN as NULL; loading reads a NULL float back as NaN.
            sqlite3_bind_int(upsert, 2, kPreferenceKindFloat);
            sqlite3_bind_double(upsert, 3, std::get<float>(item->second.value));
        }
        ok = Run(upsert);
    }
    if (ok) ok = Run(statements_.commit);
    if (!ok) {
        NoteWriteFailure(sqlite3_errmsg(db_));  // before ROLLBACK replaces the message
        if (sqlite3_get_autocommit(db_) == 0) Run(statements_.rollback);
        return false;
    }
    cache_.MarkCommitted();
    return true;
}

void SqlitePreferenceStore::NoteWriteFailure(const char* why) {
    framesUntilRetry_ = kRetryFrames;
    if (failing_) return;
    failing_ = true;
    spdlog::error("preferences: cannot write {} ({}); changes stay in memory and will be retried",
                  path_.string(), why);
}

}  // namespace fw::platform
