// The worker behind BackgroundSync: one request at a time, later requests folded into one.
#include "platform/background_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <spdlog/spdlog.h>
#include <sqlite3.h>

namespace fw::platform {

// Only the paths are set here; files, connection and thread wait for the first request. log_ is
// built from database_, which must stay declared before it.
BackgroundSync::BackgroundSync(const std::filesystem::path& database)
    : database_(database.string()), log_(database_ + "-wal") {}

BackgroundSync::~BackgroundSync() {
    // The worker uses both descriptors, so it must have ended before they are closed.
    Stop();
    if (fd_ >= 0) close(fd_);
    if (folderFd_ >= 0) close(folderFd_);
}

void BackgroundSync::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    // Run leaves only when nothing is pending, so joining also finishes work already requested.
    if (worker_.joinable()) worker_.join();
    // With the worker joined no other thread reads the flag; left set, it would end the next
    // worker as soon as it ran idle.
    stop_ = false;
    sqlite3_close_v2(connection_);
    connection_ = nullptr;
}

void BackgroundSync::RequestCheckpoint() {
    {
        std::lock_guard lock(mutex_);
        checkpointPending_ = true;
        // After Stop the joined thread is no longer joinable, so this also starts a new worker.
        if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

// A reader holding an old snapshot makes a checkpoint stop early; that is noted once and simply
// retried at the next request.
void BackgroundSync::Checkpoint() {
    if (connection_ == nullptr) {
        if (sqlite3_open_v2(database_.c_str(), &connection_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            spdlog::warn("preferences: cannot open {} to checkpoint it", database_);
            // SQLite can hand back a handle even when opening fails, and it must still be closed.
            sqlite3_close_v2(connection_);
            connection_ = nullptr;
            return;
        }
        sqlite3_busy_timeout(connection_, 200);
    }
    int logFrames = 0;
    int copied = 0;
    // A passive checkpoint copies what it can without waiting for readers or writers, so copied
    // may be below logFrames, say 400 of 1000.
    const int rc = sqlite3_wal_checkpoint_v2(connection_, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                             &logFrames, &copied);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        spdlog::warn("preferences: checkpoint of {} failed: {}", database_,
                     sqlite3_errmsg(connection_));
    } else if ((rc == SQLITE_BUSY || copied < logFrames) && !checkpointLagNoted_) {
        checkpointLagNoted_ = true;
        spdlog::info(
            "preferences: another reader holds {}; its log ({} of {} frames copied) "
            "grows until it lets go",
            database_, copied, logFrames);
    }
}

bool BackgroundSync::Request() {
    if (fd_ < 0) {
        fd_ = open(log_.c_str(), O_RDONLY | O_CLOEXEC);
        // Nothing has been queued yet, and fd_ stays negative, so the next request tries to open
        // the log again.
        if (fd_ < 0) return false;
        // The folder too: a log file made since the last sync needs its directory entry.
        const std::filesystem::path folder = log_.has_parent_path() ? log_.parent_path() : ".";
        folderFd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    {
        std::lock_guard lock(mutex_);
        pending_ = true;
        if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
    return true;
}

void BackgroundSync::Wait() {
    std::unique_lock lock(mutex_);
    // running_ is needed because Run clears the pending flags before it does the work.
    idle_.wait(lock, [this] { return !pending_ && !checkpointPending_ && !running_; });
}

void BackgroundSync::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || checkpointPending_ || stop_; });
        if (!pending_ && !checkpointPending_ && stop_) return;
        const bool sync = pending_;
        const bool checkpoint = checkpointPending_;
        // Taken and cleared under the lock: requests that arrive during the work set the flags
        // again and share one further pass. Three sync requests during one fsync lead to a single
        // extra one.
        pending_ = checkpointPending_ = false;
        running_ = true;
        // Released during the disk work, so callers making requests do not wait for it.
        lock.unlock();
        if (sync) {
            int failure = 0;
            if (fsync(fd_) != 0) failure = errno;
            // EINVAL means the file system cannot sync a directory, which does not count as a
            // failure.
            if (failure == 0 && folderFd_ >= 0 && fsync(folderFd_) != 0 && errno != EINVAL)
                failure = errno;
            // Only failures are stored, so a later success does not erase an error that TakeError
            // has yet to report.
            if (failure != 0) error_.store(failure);
            completed_.fetch_add(1);
        }
        if (checkpoint) Checkpoint();
        lock.lock();
        running_ = false;
        idle_.notify_all();
    }
}

}  // namespace fw::platform
