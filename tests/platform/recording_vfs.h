// A SQLite VFS over the default one that records every write, truncation, sync and deletion of
// the files in one folder, so a test can rebuild what a power cut at any moment would have
// left on disk. Installed as the default VFS, so the code under test needs no hook.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace fw::platform::testing {

// Wraps SQLite's default VFS and passes calls on to it, while noting changes to prefs.db and
// prefs.db-wal in one list, in the order they are issued. Opening a file decides once whether that
// handle is tracked; its writes, truncations and syncs are then added to the list just before they
// go to the real file. Recording has to start before the store opens its files, since a handle
// opened earlier stays untracked. Appending takes a mutex because the store also works on a second
// thread; reading the list takes none, so read it when the store is idle or closed.
struct FileOp {
    enum class Kind { Create, Write, Truncate, Sync, Delete };
    Kind kind = Kind::Write;
    std::string file;         // name inside the recorded folder: "prefs.db", "prefs.db-wal"
    std::int64_t offset = 0;  // Write: where; Truncate: the new size
    std::string data;
};

class RecordingVfs {
public:
    // The one instance, registered as the default VFS at the first call.
    static RecordingVfs& Get() {
        // SQLite keeps the pointer to vfs_ after registration, so the object needs a fixed address
        // for the rest of the process.
        static RecordingVfs vfs;
        return vfs;
    }

    void Record(const std::filesystem::path& folder) {
        // The trailing slash keeps a sibling out: recording "/tmp/a" must not match
        // "/tmp/ab/prefs.db".
        folder_ = folder.string() + "/";
        ops.clear();
        commitFrames = 0;
        // Set last, because Tracks reads folder_ as soon as this flag is true.
        recording_ = true;
    }
    void Stop() { recording_ = false; }

    std::vector<FileOp> ops;
    int commitFrames = 0;  // WAL frames that end a transaction

private:
    // SQLite allocates this as raw memory and no constructor runs, hence the plain char array for
    // the name. base must stay the first member, as Of casts the sqlite3_file pointer straight to
    // File.
    struct File {
        sqlite3_file base;
        RecordingVfs* owner;
        sqlite3_file* real;
        bool tracked;
        bool wal;
        char name[64];
    };

    RecordingVfs() {
        // Looked up before our own registration, which would otherwise make this return the
        // wrapper itself.
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "fw-recording";
        // SQLite allocates szOsFile bytes per handle, so this leaves room for our File with the
        // default VFS's own file object right behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        vfs_.xDelete = &Delete;
        methods_ = {};
        sqlite3_vfs_register(&vfs_, 1);
    }

    bool Tracks(const char* path, std::string& name) const {
        if (!recording_ || path == nullptr) return false;
        const std::string p(path);
        // A null path (a temporary file) was turned away above. What follows the folder must equal
        // one of the two names, so "sub/prefs.db" is not tracked.
        if (p.rfind(folder_, 0) != 0) return false;
        name = p.substr(folder_.size());
        return name == "prefs.db" || name == "prefs.db-wal";
    }
    void Add(FileOp::Kind kind, const char* file, std::int64_t offset = 0,
             const void* data = nullptr, int size = 0) {
        FileOp op{kind, file, offset, {}};
        if (data != nullptr) op.data.assign(static_cast<const char*>(data), size);
        // The store checkpoints on a worker thread of its own.
        std::lock_guard lock(mutex_);
        ops.push_back(std::move(op));
    }

    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* self = static_cast<RecordingVfs*>(vfs->pAppData);
        File* f = Of(file);
        f->owner = self;
        // The real file object starts at the first byte after our File, in the space added to
        // szOsFile.
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        std::string short_name;
        f->tracked = self->Tracks(name, short_name);
        f->wal = (flags & SQLITE_OPEN_WAL) != 0;
        std::snprintf(f->name, sizeof f->name, "%s", short_name.c_str());
        // Stays null if the open fails, which tells SQLite there is no handle to close.
        file->pMethods = nullptr;
        // Takes real_ rather than vfs, because the copy's pAppData points at this object and not
        // at the default VFS's own data.
        const int rc = self->real_->xOpen(self->real_, name, f->real, flags, outFlags);
        if (rc != SQLITE_OK || f->real->pMethods == nullptr) return rc;
        // The table is filled once, at the first successful open, and shared by later handles; a
        // version of 0 marks it as still empty.
        if (self->methods_.iVersion == 0) self->InitMethods(f->real->pMethods);
        file->pMethods = &self->methods_;
        if (f->tracked) self->Add(FileOp::Kind::Create, f->name);
        return rc;
    }
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
        auto* self = static_cast<RecordingVfs*>(vfs->pAppData);
        std::string short_name;
        if (self->Tracks(name, short_name)) self->Add(FileOp::Kind::Delete, short_name.c_str());
        return self->real_->xDelete(self->real_, name, syncDir);
    }

    // The lambdas look up the method table of the handle's own real file, so files with different
    // real tables can share this one. Copying iVersion keeps SQLite from calling methods the real
    // table does not have.
    void InitMethods(const sqlite3_io_methods* real) {
        methods_.iVersion = real->iVersion;
        methods_.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
        methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xRead(Real(f), b, n, o);
        };
        methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            File* file = Of(f);
            if (file->tracked && file->owner->recording_) {
                file->owner->Add(FileOp::Kind::Write, file->name, o, b, n);
                // A frame header whose "database size after commit" is set ends a transaction.
                const auto* bytes = static_cast<const unsigned char*>(b);
                // A log frame header is written on its own as 24 bytes, with the size in bytes 4
                // to 7. A transaction of three pages writes three headers, the first two with
                // zeros there and the last with, say, 00 00 00 05, so the count rises by one.
                if (file->wal && n == 24 && (bytes[4] | bytes[5] | bytes[6] | bytes[7]) != 0)
                    ++file->owner->commitFrames;  // only the game's thread writes the log
            }
            return Real(f)->pMethods->xWrite(Real(f), b, n, o);
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            File* file = Of(f);
            if (file->tracked && file->owner->recording_)
                file->owner->Add(FileOp::Kind::Truncate, file->name, size);
            return Real(f)->pMethods->xTruncate(Real(f), size);
        };
        methods_.xSync = [](sqlite3_file* f, int flags) {
            File* file = Of(f);
            if (file->tracked && file->owner->recording_)
                file->owner->Add(FileOp::Kind::Sync, file->name);
            return Real(f)->pMethods->xSync(Real(f), flags);
        };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return Real(f)->pMethods->xFileSize(Real(f), size);
        };
        methods_.xLock = [](sqlite3_file* f, int l) {
            return Real(f)->pMethods->xLock(Real(f), l);
        };
        methods_.xUnlock = [](sqlite3_file* f, int l) {
            return Real(f)->pMethods->xUnlock(Real(f), l);
        };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        };
        methods_.xSectorSize = [](sqlite3_file* f) {
            return Real(f)->pMethods->xSectorSize(Real(f));
        };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        // The shared-memory calls are not recorded: that index is rebuilt from the log, so a
        // replay does not need it.
        methods_.xShmMap = [](sqlite3_file* f, int region, int size, int extend,
                              void volatile** out) {
            return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
        };
        methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
        };
        methods_.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        methods_.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
        };
        methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
            return Real(f)->pMethods->xFetch(Real(f), o, n, out);
        };
        methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return Real(f)->pMethods->xUnfetch(Real(f), o, p);
        };
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    std::string folder_;
    std::mutex mutex_;
    // Atomic because the store's worker thread tests it in the write and sync hooks while the
    // test's thread switches it.
    std::atomic<bool> recording_{false};
};

}  // namespace fw::platform::testing
