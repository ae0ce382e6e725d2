// Reads from the cache, per-frame batched commits and durable saves of the SQLite store.
#include "platform/sqlite_preference_store.h"

#include <unistd.h>

#include <chrono>
#include <cstring>

#include <fmt/core.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "platform/log.h"
#include "platform/stored_preference.h"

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

bool InWalMode(sqlite3* db) {
    if (db == nullptr) return false;
    sqlite3_stmt* query = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW) {
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        wal = mode != nullptr && std::strcmp(mode, "wal") == 0;
    }
    sqlite3_finalize(query);
    return wal;
}

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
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
                                             PreferenceCache cache, int lockFd)
    : path_(std::move(path)),
      db_(db),
      statements_(statements),
      cache_(std::move(cache)),
      lockFd_(lockFd),
      now_(SteadySeconds),
      lastDurable_(now_()),
      walMode_(InWalMode(db)),
      background_(path_) {
    // A save read-only or in memory only: the player is told once, like a write that fails.
    noticePending_ = db_ == nullptr;
    if (walMode_) {
        sqlite3_wal_autocheckpoint(db_, 0);
        sqlite3_wal_hook(
            db_,
            [](void* self, sqlite3*, const char*, int logPages) {
                // The size at which SQLite would checkpoint by itself.
                if (logPages >= 1000)
                    static_cast<SqlitePreferenceStore*>(self)->checkpointWanted_ = true;
                return SQLITE_OK;
            },
            this);
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    Commit(Durability::Now);
    background_.Stop();
    if (db_ != nullptr) CloseSqlite(db_, statements_);
    if (lockFd_ >= 0) close(lockFd_);  // releases the folder for the next copy of the game
}

bool SqlitePreferenceStore::TakeSaveFailureNotice() {
    const bool notice = noticePending_;
    noticePending_ = false;
    return notice;
}

void SqlitePreferenceStore::SetMonotonicClock(std::function<double()> now) {
    now_ = std::move(now);
    lastDurable_ = now_();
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
    Commit(Durability::Now);
}

void SqlitePreferenceStore::Save() {
    Commit(Durability::Now);
}

void SqlitePreferenceStore::CommitDirty() {
    if (db_ == nullptr) return;
    if (const int error = background_.TakeError(); error != 0) {
        NoteWriteFailure(std::strerror(error));
        unsynced_ = true;  // that durable point did not happen
    }
    // A power cut must not take more than a short stretch of play with it, however long the
    // player goes without a purchase that saves.
    const bool due = unsynced_ && now_() - lastDurable_ >= kDurableEverySeconds;
    if (!cache_.HasPending() && !due) return;
    if (framesUntilRetry_ > 0) {
        --framesUntilRetry_;
        return;
    }
    Commit(due ? Durability::Background : Durability::None);
    // SQLite's own checkpoint would run inside a frame's commit, fsyncs and all; it is off, and
    // a log that has grown is checkpointed by the worker instead.
    if (checkpointWanted_) {
        checkpointWanted_ = false;
        background_.RequestCheckpoint();
    }
}

// Per-frame commits run with synchronous=NORMAL: in WAL mode they survive a killed process but
// not a power cut. A durable point fsyncs the WAL itself, which holds every earlier frame's
// commit. It must not lean on the checkpoint for that: a PASSIVE checkpoint that another
// process's read transaction holds back copies nothing, skips the fsync and still returns OK.
// A Save syncs before it returns; the cadence hands the fsync to a worker and skips the
// checkpoint (its own two fsyncs), so no frame waits for the disk. A Save with nothing new
// since the last durable point does no I/O.
bool SqlitePreferenceStore::Commit(Durability durability) {
    if (db_ == nullptr) return false;
    if (cache_.HasPending()) {
        if (!WritePending()) return false;
        unsynced_ = true;
    }
    if (durability != Durability::None && unsynced_) {
        const bool handedOff =
            durability == Durability::Background && walMode_ && background_.Request();
        if (!handedOff && !SyncLog()) return false;
        unsynced_ = false;
        ++durableSyncs_;
        if (!handedOff && walMode_) background_.RequestCheckpoint();
    }
    if (durability != Durability::None) lastDurable_ = now_();
    if (failing_) {
        failing_ = false;
        noticePending_ = false;
        ReportNotice(fmt::format("preferences: writing {} works again", path_.string()));
    }
    return true;
}

bool SqlitePreferenceStore::SyncLog() {
    sqlite3_file* log = nullptr;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log);
    // Without a WAL (a file system that refuses it) every commit already ran with
    // synchronous=FULL, so there is nothing left to sync.
    if (log == nullptr || log->pMethods == nullptr) return true;
    const int rc = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
    if (rc != SQLITE_OK) {
        NoteWriteFailure(sqlite3_errstr(rc));
        return false;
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
    noticePending_ = true;
    ReportProblem(
        fmt::format("preferences: cannot write {} ({}); changes stay in memory and will be retried",
                    path_.string(), why));
}

}  // namespace fw::platform
