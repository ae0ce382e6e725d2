// Preference store in an SQLite file (WAL mode): every key cached in memory, the keys changed
// during a frame written in one transaction at its end, damaged files moved aside, never lost.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/background_sync.h"
#include "platform/preference_cache.h"
#include "platform/preference_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fw::platform {

class SqlitePreferenceStore;

struct PreferenceOpenResult {
    std::unique_ptr<SqlitePreferenceStore> store;  // never null
    PreferenceOpenOutcome outcome = PreferenceOpenOutcome::Fresh;
    std::filesystem::path movedAside;  // where the damaged file went, when Recovered
    std::string problem;               // why, when Recovered or MemoryOnly
};

namespace detail {
struct SqliteStatements {
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* clear = nullptr;
};
}  // namespace detail

class SqlitePreferenceStore final : public PreferenceStore {
public:
    // Always yields a usable store; problems are reported to stderr and the log.
    static PreferenceOpenResult Open(const std::filesystem::path& path);

    // Real time between durable points while frames keep committing: a power cut then loses at
    // most this much play.
    static constexpr double kDurableEverySeconds = 30.0;

    ~SqlitePreferenceStore() override;  // saves what is still pending
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(std::string_view key, int defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    bool HasKey(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    // Clears the cache and the table durably.
    void DeleteAll() override;
    PreferenceEntries Entries() const override { return cache_.Entries(); }
    void ReplaceAll(const PreferenceEntries& entries) override {
        cache_.Replace(entries);
        Save();
    }
    void Save() override;
    // Writes nothing, and touches no statement, when no key changed.
    void CommitDirty() override;

    const std::filesystem::path& path() const { return path_; }
    bool IsMemoryOnly() const { return db_ == nullptr; }
    bool IsSaving() const override { return db_ != nullptr && !failing_; }
    bool TakeSaveFailureNotice() override;
    // Seconds of a monotonic clock; tests replace it to step the durable cadence.
    void SetMonotonicClock(std::function<double()> now);
    // Durable points reached (a Save that wrote, or the cadence), and the cadence's background
    // syncs that have finished.
    int durableSyncCount() const { return durableSyncs_; }
    void WaitForBackgroundSync() { background_.Wait(); }

private:
    SqlitePreferenceStore(std::filesystem::path path, sqlite3* db,
                          detail::SqliteStatements statements, PreferenceCache cache, int lockFd);
    enum class Durability { None, Background, Now };
    bool Commit(Durability durability);
    bool WritePending();
    bool SyncLog();
    void NoteWriteFailure(const char* why);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    detail::SqliteStatements statements_;
    PreferenceCache cache_;
    bool unsynced_ = false;  // committed since the last durable point
    bool failing_ = false;
    bool noticePending_ = false;
    bool checkpointWanted_ = false;  // the log has grown past SQLite's checkpoint size
    int framesUntilRetry_ = 0;
    int durableSyncs_ = 0;
    int lockFd_ = -1;  // the data folder's lock, held for the store's lifetime
    std::function<double()> now_;
    double lastDurable_ = 0.0;
    bool walMode_ = false;
    BackgroundSync background_;
};

// Closes a connection and its statements; for the store and its opening code.
void CloseSqlite(sqlite3* db, detail::SqliteStatements& statements);

}  // namespace fw::platform
