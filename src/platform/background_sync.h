// The preference store's slow disk work on a worker thread, so no frame waits behind the disk
// (an fsync takes 10 ms and more on a busy disk): the fsync of the durable cadence and the WAL
// checkpoints, which run on a connection of the worker's own.
#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace fw::platform {

class BackgroundSync {
public:
    // `database` is the store's file; its log is the file beside it with "-wal" appended.
    explicit BackgroundSync(const std::filesystem::path& database);
    ~BackgroundSync();
    BackgroundSync(const BackgroundSync&) = delete;
    BackgroundSync& operator=(const BackgroundSync&) = delete;

    // Starts an fsync of the log (opened at the first request and kept open: a file that is
    // rewritten in place keeps its inode). On Linux an fsync covers every write made to the
    // file before it, through any descriptor. False when the file cannot be opened.
    bool Request();
    // Starts a PASSIVE checkpoint of the database. Its outcome is only logged: it keeps the log
    // short and makes nothing durable that a sync has not.
    void RequestCheckpoint();
    // errno of the last failed sync, once; 0 when every sync since the last call went well.
    int TakeError() { return error_.exchange(0); }
    // Returns once no work is pending or running.
    void Wait();
    // Ends the worker and closes its connection; later requests start it again.
    void Stop();
    int completed() const { return completed_.load(); }

private:
    void Run();
    void Checkpoint();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::thread worker_;
    bool pending_ = false;
    bool checkpointPending_ = false;
    bool checkpointLagNoted_ = false;
    const std::string database_;
    const std::filesystem::path log_;
    sqlite3* connection_ = nullptr;  // the worker's, for checkpoints
    bool running_ = false;
    bool stop_ = false;
    int fd_ = -1;
    int folderFd_ = -1;
    std::atomic<int> error_{0};
    std::atomic<int> completed_{0};
};

}  // namespace fw::platform
