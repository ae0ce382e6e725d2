// Opening the SQLite preference file: integrity check, schema, loading every key, and moving a
// damaged file aside so that a player's save is never overwritten.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

#include <fmt/core.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "platform/log.h"
#include "platform/scratch_folder.h"
#include "platform/sqlite_preference_store.h"
#include "platform/stored_preference.h"
#include "platform/utc_time.h"

namespace fw::platform {
namespace fs = std::filesystem;
namespace {

// A frame must not stall for long behind a second copy of the game writing the same file.
constexpr int kBusyTimeoutMs = 200;

// Damaged sends Open down the path that moves the file aside and starts a new one. Unusable leaves
// the file where it is and the game runs from memory, for example when another process keeps it
// locked through the integrity check.
enum class Verdict { Ok, Damaged, Unusable };

// What one Connect produced. db is a plain pointer that nothing closes on destruction: Fail closes
// it on an error, and on success Open hands it to the store together with the statements.
struct Attempt {
    Verdict verdict = Verdict::Ok;
    std::string problem;
    sqlite3* db = nullptr;
    detail::SqliteStatements statements;
    PreferenceCache cache;
};

// SQLite's extended codes keep the primary code in their low byte, so the mask matches both forms:
// 267 (SQLITE_CORRUPT_VTAB) & 0xff is 11, which is SQLITE_CORRUPT.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void Mark(Attempt& a, Verdict verdict, std::string problem) {
    a.verdict = verdict;
    a.problem = std::move(problem);
    if (a.db != nullptr) CloseSqlite(a.db, a.statements);
    a.db = nullptr;
}

Attempt Fail(Attempt& a, Verdict verdict, std::string problem) {
    Mark(a, verdict, std::move(problem));
    return std::move(a);
}

// First column of the first row; the verdict of a failure follows its error code.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            // The text belongs to the statement and dies with sqlite3_finalize, so it is copied
            // here.
            out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

// A value the game never writes (a NULL or non-finite float, text, a blob, an integer beyond 32
// bits) reads as missing, so the game takes its default; a slot that can hold it would let one
// bad row break every start. Returns why, or null with the value in `out`.
const char* ReadValue(int kind, sqlite3_stmt* select, PreferenceValue& out) {
    const int type = sqlite3_column_type(select, 2);
    if (kind == kPreferenceKindInt) {
        if (type != SQLITE_INTEGER) return "a value that is not a whole number";
        const sqlite3_int64 v = sqlite3_column_int64(select, 2);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return "a whole number beyond 32 bits";
        out = static_cast<int>(v);
        return nullptr;
    }
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return "a value that is not a number";
    float f = 0.0f;
    if (!FloatFromNumber(sqlite3_column_double(select, 2), f))
        return "a number that is not finite as a float";
    out = f;
    return nullptr;
}

bool LoadRows(sqlite3* db, PreferenceCache& cache, std::string& problem) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &select, nullptr) !=
        SQLITE_OK) {
        problem = fmt::format("not a preferences database: {}", sqlite3_errmsg(db));
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const int kind = sqlite3_column_int(select, 1);
        if (key == nullptr) continue;
        PreferenceValue value;
        if (kind != kPreferenceKindInt && kind != kPreferenceKindFloat) {
            spdlog::warn("preferences: key {} has unknown kind {}; ignored", key, kind);
        } else if (const char* why = ReadValue(kind, select, value)) {
            spdlog::warn("preferences: key {} holds {}; it reads as its default", key, why);
        } else {
            cache.Load(key, value);
        }
    }
    if (rc != SQLITE_DONE) problem = sqlite3_errmsg(db);
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

// The schema the game makes and nothing else: an empty file, or the prefs table alone with its
// three columns. Anything more is another program's database and is not ours to change.
bool IsOurSchema(sqlite3* db, bool& hasPrefs, std::string& problem) {
    sqlite3_stmt* q = nullptr;
    bool ok = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema", -1, &q, nullptr) ==
              SQLITE_OK;
    hasPrefs = false;
    while (ok && sqlite3_step(q) == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
        const std::string_view t = type ? type : "", n = name ? name : "";
        if (t == "table" && n == "prefs") {
            hasPrefs = true;
        } else {
            problem = fmt::format("a database of another program (it holds {} {})", t, n);
            ok = false;
        }
    }
    sqlite3_finalize(q);
    if (!ok || !hasPrefs) {
        if (ok) return true;  // empty: made by us and left before the first commit
        if (problem.empty()) problem = sqlite3_errmsg(db);
        return false;
    }
    std::vector<std::string> columns;
    q = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs')", -1, &q, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(q) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            columns.emplace_back(name ? name : "");
        }
    }
    sqlite3_finalize(q);
    if (columns != std::vector<std::string>{"key", "kind", "value"}) {
        problem = "a database of another program (its prefs table has other columns)";
        return false;
    }
    return true;
}

// "file:" URI of a path, for the immutable read of a save in a folder we cannot write.
std::string FileUri(const fs::path& path) {
    std::string uri = "file:";
    for (const char c : fs::absolute(path).string()) {
        if (c == '?' || c == '#' || c == '%') {
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

bool NonEmpty(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec) && fs::file_size(path, ec) > 0;
}

// Reads an existing save without writing a byte of it: integrity, schema, every key. SQLite
// needs the -shm file beside it even to read; when that cannot be made (a read-only folder, a
// full disk) the save is read from a private copy, or as immutable when no copy can be made.
Attempt Judge(const fs::path& path) {
    Attempt a;
    auto verdictOf = [](int rc) { return IsDamage(rc) ? Verdict::Damaged : Verdict::Unusable; };
    // Only the verdict and the rows are kept: the connection is closed once they are read.
    auto attempt = [&](const std::string& name, int flags) {
        a = Attempt{};
        int rc = sqlite3_open_v2(name.c_str(), &a.db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        std::string text;
        // The full check, not the quick one: a save is a few pages, and the quick check misses
        // rows out of key order, which then fail every write.
        if (rc == SQLITE_OK) rc = QueryText(a.db, "PRAGMA integrity_check(1)", text);
        if (rc != SQLITE_OK) {
            Mark(a, verdictOf(rc), a.db ? sqlite3_errmsg(a.db) : sqlite3_errstr(rc));
            return;
        }
        if (text != "ok") {
            std::replace(text.begin(), text.end(), '\n', ' ');  // one log line
            Mark(a, Verdict::Damaged, "integrity check failed: " + text);
            return;
        }
        std::string problem;
        bool hasPrefs = false;
        if (!IsOurSchema(a.db, hasPrefs, problem)) {
            Mark(a, Verdict::Damaged, problem);
            return;
        }
        // No table yet: a power cut came before the first commit of a new save.
        if (hasPrefs && !LoadRows(a.db, a.cache, problem)) {
            Mark(a, Verdict::Damaged, problem);
            return;
        }
        CloseSqlite(a.db, a.statements);
        a.db = nullptr;
    };
    attempt(path.string(), SQLITE_OPEN_READONLY);
    if (a.verdict != Verdict::Unusable) return a;
    // A private copy of the save and its log (when that is a file), read where SQLite may
    // write; the copy goes when it is read.
    std::error_code ec;
    const fs::path wal = path.string() + "-wal";
    if (const ScratchFolder dir(fs::temp_directory_path(ec), "fillworks-read-");
        !dir.path().empty()) {
        const fs::path copy = dir / "prefs.db";
        const bool copied =
            fs::copy_file(path, copy, ec) &&
            (!fs::is_regular_file(wal, ec) || fs::copy_file(wal, copy.string() + "-wal", ec));
        if (copied) attempt(copy.string(), SQLITE_OPEN_READONLY);
        if (copied && a.verdict != Verdict::Unusable) return a;
    }
    // No room anywhere: the file alone, as it is (a log that was never checkpointed is lost to
    // this read, not to the save).
    if (!NonEmpty(wal)) attempt(FileUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    return a;
}

// Opens for writing a file that is empty or was judged ours, and keeps `cache` as its keys.
Attempt Connect(const fs::path& path, PreferenceCache cache) {
    Attempt a;
    a.cache = std::move(cache);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &a.db, flags, nullptr);
    if (rc != SQLITE_OK) {
        return Fail(a, Verdict::Unusable, a.db ? sqlite3_errmsg(a.db) : sqlite3_errstr(rc));
    }
    // SQLite quietly opens a file it may not write read-only.
    if (sqlite3_db_readonly(a.db, "main") == 1) {
        return Fail(a, Verdict::Unusable, "the file cannot be written");
    }
    sqlite3_busy_timeout(a.db, kBusyTimeoutMs);

    std::string text;
    rc = QueryText(a.db, "PRAGMA journal_mode=WAL", text);
    if (rc != SQLITE_OK) return Fail(a, Verdict::Unusable, sqlite3_errmsg(a.db));
    const bool wal = text == "wal";
    if (!wal) {
        spdlog::warn("preferences: {} cannot use WAL mode (journal mode {})", path.string(), text);
    }
    // Without a WAL there is no log to sync at a durable point, so every commit syncs.
    const std::string setup = fmt::format(
        "PRAGMA synchronous={};"
        "CREATE TABLE IF NOT EXISTS prefs("
        "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;",
        wal ? "NORMAL" : "FULL");
    rc = sqlite3_exec(a.db, setup.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return Fail(a, IsDamage(rc) ? Verdict::Damaged : Verdict::Unusable, sqlite3_errmsg(a.db));
    }

    // Proof that the file takes writes before the player plays on it: a header from a newer
    // SQLite, for one, makes a sound file read-only.
    // The lock alone passes there; a row written and rolled back does not (and reaches no file).
    rc = sqlite3_exec(a.db,
                      "BEGIN IMMEDIATE;"
                      "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(' probe', -1, NULL);",
                      nullptr, nullptr, nullptr);
    std::string why = rc != SQLITE_OK ? sqlite3_errmsg(a.db) : "";
    if (sqlite3_get_autocommit(a.db) == 0)
        sqlite3_exec(a.db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(a, Verdict::Unusable, why);

    struct {
        sqlite3_stmt** slot;
        const char* sql;
    } const statements[] = {
        {&a.statements.begin, "BEGIN IMMEDIATE"},
        {&a.statements.commit, "COMMIT"},
        {&a.statements.rollback, "ROLLBACK"},
        {&a.statements.upsert, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"},
        {&a.statements.clear, "DELETE FROM prefs"},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v3(a.db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr) !=
            SQLITE_OK) {
            return Fail(a, Verdict::Damaged,
                        fmt::format("not a preferences database: {}", sqlite3_errmsg(a.db)));
        }
    }
    return a;
}

// One copy of the game per data folder: two would each write their own progress over the
// other's. The kernel drops the lock with the process, so a crash leaves nothing stale.
// Returns the held descriptor, -1 when the folder is taken, -2 when no lock file can be made
// (a read-only folder, where nothing can be written anyway).
int LockFolder(const fs::path& path) {
    const std::string lockPath = path.string() + ".lock";
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -2;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    const int error = errno;
    close(fd);
    return error == EWOULDBLOCK ? -1 : -2;
}

// Checked before SQLite opens the file: opening it would already rewrite a WAL beside it, and
// a file that is not a database at all must be kept byte for byte.
bool HasSqliteHeader(const fs::path& path) {
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero
    char header[sizeof kMagic] = {};
    std::ifstream in(path, std::ios::binary);
    // The array holds 16 bytes, 15 characters and the zero; a shorter file fails the read and
    // counts as not SQLite.
    return in.read(header, sizeof header) && std::equal(header, header + sizeof header, kMagic);
}

// Renames the file (and its WAL and shared-memory files, which belong to it) to
// "<name>.corrupt-<UTC time>"; returns the new name, or empty when it could not be moved.
fs::path MoveAside(const fs::path& path, std::string& problem) {
    const std::string base = path.string() + ".corrupt-" + FormatUtcCompact(SystemUtcNowSeconds());
    fs::path target = base;
    std::error_code ec;
    // A rename could replace a file kept earlier in the same second, so a taken name gets a
    // number: first prefs.corrupt-20260101T000000Z, then the same with -2, then with -3.
    for (int n = 2; fs::exists(target, ec); ++n) target = fmt::format("{}-{}", base, n);
    fs::rename(path, target, ec);
    if (ec) {
        problem = ec.message();
        return {};
    }
    // The suffix follows the full new name, so SQLite can still find the WAL that belongs to the
    // kept copy.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path from = path.string() + suffix;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, target.string() + suffix, ec);
        // A stale WAL left beside a new file would be replayed into it, so it must go too.
        if (ec) {
            problem = fmt::format("cannot move {}: {}", from.string(), ec.message());
            return {};
        }
    }
    return target;
}

PreferenceOpenResult MemoryOnly(const fs::path& path, std::string problem,
                                std::unique_ptr<SqlitePreferenceStore> store) {
    ReportProblem(
        fmt::format("cannot use the preferences file {} ({}); progress made now will not be saved",
                    path.string(), problem));
    return {std::move(store), PreferenceOpenOutcome::MemoryOnly, {}, std::move(problem)};
}

}  // namespace

PreferenceOpenResult SqlitePreferenceStore::Open(const fs::path& path) {
    auto memoryStore = [&path](PreferenceCache cache = {}) {
        return std::unique_ptr<SqlitePreferenceStore>(
            new SqlitePreferenceStore(path, nullptr, {}, std::move(cache), -1));
    };
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return MemoryOnly(path, "it is not a regular file", memoryStore());
    }
    int lockFd = -2;
    if (fs::is_directory(path.parent_path().empty() ? "." : path.parent_path(), ec)) {
        lockFd = LockFolder(path);
        if (lockFd == -1) {
            std::string problem =
                fmt::format("the save {} is in use by another copy of the game", path.string());
            ReportProblem(problem);
            return {memoryStore(), PreferenceOpenOutcome::InUse, {}, std::move(problem)};
        }
    }
    struct LockGuard {
        int fd;
        ~LockGuard() {
            if (fd >= 0) close(fd);
        }
    } lock{lockFd};
    const bool hadData = fs::exists(status) && fs::file_size(path, ec) > 0;

    PreferenceOpenResult result;
    result.outcome = hadData ? PreferenceOpenOutcome::Reused : PreferenceOpenOutcome::Fresh;
    Attempt attempt;
    if (hadData && !HasSqliteHeader(path)) {
        attempt.verdict = Verdict::Damaged;
        attempt.problem = "it is not an SQLite database";
    } else if (hadData) {
        attempt = Judge(path);
    }
    if (attempt.verdict == Verdict::Damaged) {
        std::string moveProblem;
        result.movedAside = MoveAside(path, moveProblem);
        if (result.movedAside.empty()) {
            return MemoryOnly(path,
                              fmt::format("it is damaged ({}) and could not be moved aside: {}",
                                          attempt.problem, moveProblem),
                              memoryStore());
        }
        ReportProblem(fmt::format(
            "the preferences file {} could not be read ({}); it was kept as {} and a new one "
            "was started",
            path.string(), attempt.problem, result.movedAside.string()));
        result.outcome = PreferenceOpenOutcome::Recovered;
        result.problem = attempt.problem;
        attempt = {};
    }
    if (attempt.verdict == Verdict::Unusable) {
        return MemoryOnly(path, attempt.problem, memoryStore());
    }
    PreferenceCache judged = std::move(attempt.cache);
    const std::size_t keys = judged.items().size();
    // Kept aside: if the file turns out not to be writable, the player still sees the save.
    Attempt writable = Connect(path, std::move(judged));
    if (writable.verdict != Verdict::Ok) {
        if (result.outcome == PreferenceOpenOutcome::Reused) {
            ReportProblem(fmt::format(
                "the save {} cannot be written ({}); it was loaded read-only and progress made "
                "now will not be saved",
                path.string(), writable.problem));
            return {memoryStore(std::move(writable.cache)),
                    PreferenceOpenOutcome::ReadOnly,
                    {},
                    std::move(writable.problem)};
        }
        return MemoryOnly(path, writable.problem, memoryStore());
    }
    result.store.reset(new SqlitePreferenceStore(path, writable.db, writable.statements,
                                                 std::move(writable.cache), lockFd));
    lock.fd = -1;  // now the store's
    spdlog::info("preferences: {} with {} keys", path.string(), keys);
    return result;
}

}  // namespace fw::platform
