// Opening the SQLite preference file: integrity check, schema, loading every key, and moving a
// damaged file aside so that a player's save is never overwritten.
#include <algorithm>
#include <fstream>
#include <limits>
#include <system_error>

#include <fmt/core.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "platform/log.h"
#include "platform/sqlite_preference_store.h"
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

// problem is a string of its own, so text from sqlite3_errmsg is already copied when CloseSqlite
// ends the connection that owns it. Nulling db keeps a dangling handle out of the returned
// Attempt.
Attempt Fail(Attempt& a, Verdict verdict, std::string problem) {
    a.verdict = verdict;
    a.problem = std::move(problem);
    if (a.db != nullptr) CloseSqlite(a.db, a.statements);
    a.db = nullptr;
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

bool LoadRows(sqlite3* db, PreferenceCache& cache, std::string& problem) {
    sqlite3_stmt* select = nullptr;
    // Preparing fails when an existing prefs table lacks one of these columns, since CREATE TABLE
    // IF NOT EXISTS leaves such a table as it is.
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
        if (kind == kPreferenceKindInt) {
            cache.Load(key, sqlite3_column_int(select, 2));
        } else if (kind == kPreferenceKindFloat) {
            // SQLite stores a NaN as NULL, so a NULL float is read back as NaN;
            // sqlite3_column_double alone would give 0.0.
            const bool isNull = sqlite3_column_type(select, 2) == SQLITE_NULL;
            cache.Load(key, isNull ? std::numeric_limits<float>::quiet_NaN()
                                   : static_cast<float>(sqlite3_column_double(select, 2)));
        } else {
            spdlog::warn("preferences: key {} has unknown kind {}; ignored", key, kind);
        }
    }
    if (rc != SQLITE_DONE) problem = sqlite3_errmsg(db);
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

// The order matters: the integrity check comes before the statements that write to the file, and
// the rows are read once the table is sure to exist. An error that ends the attempt goes through
// Fail, so the result has either verdict Ok and an open db, or a null db.
Attempt Connect(const fs::path& path) {
    Attempt a;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &a.db, flags, nullptr);
    if (rc != SQLITE_OK) {
        return Fail(a, Verdict::Unusable, a.db ? sqlite3_errmsg(a.db) : sqlite3_errstr(rc));
    }
    sqlite3_busy_timeout(a.db, kBusyTimeoutMs);

    std::string text;
    // SQLite reads the file lazily, so opening can succeed on a damaged one and the damage first
    // shows here. The argument 1 stops the check at the first problem.
    rc = QueryText(a.db, "PRAGMA quick_check(1)", text);
    if (rc != SQLITE_OK) {
        return Fail(a, IsDamage(rc) ? Verdict::Damaged : Verdict::Unusable, sqlite3_errmsg(a.db));
    }
    if (text != "ok") {
        std::replace(text.begin(), text.end(), '\n', ' ');  // one log line
        return Fail(a, Verdict::Damaged, "integrity check failed: " + text);
    }

    if (QueryText(a.db, "PRAGMA journal_mode=WAL", text) != SQLITE_OK || text != "wal") {
        spdlog::warn("preferences: {} cannot use WAL mode (journal mode {})", path.string(), text);
    }
    // value has no declared type, so SQLite keeps integers and floats as they were bound. In WAL
    // mode synchronous=NORMAL can lose the last commits in a power cut but leaves the database
    // consistent.
    const char* setup =
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs("
        "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;";
    rc = sqlite3_exec(a.db, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return Fail(a, IsDamage(rc) ? Verdict::Damaged : Verdict::Unusable, sqlite3_errmsg(a.db));
    }
    std::string problem;
    if (!LoadRows(a.db, a.cache, problem)) return Fail(a, Verdict::Damaged, problem);

    // BEGIN IMMEDIATE takes the write lock at once, so a competing writer is noticed there and not
    // halfway through a transaction. The slots point into a, so statements prepared before a
    // failure reach CloseSqlite through Fail.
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

// Connect runs at most twice: on the file as found and, if that was damaged and has been moved
// aside, on the path now free. The result carries a store either way, at worst one without a
// connection.
PreferenceOpenResult SqlitePreferenceStore::Open(const fs::path& path) {
    auto memoryStore = [&path] {
        return std::unique_ptr<SqlitePreferenceStore>(
            new SqlitePreferenceStore(path, nullptr, {}, PreferenceCache()));
    };
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return MemoryOnly(path, "it is not a regular file", memoryStore());
    }
    // An empty file counts as fresh, because SQLite opens zero bytes as a new database.
    const bool hadData = fs::exists(status) && fs::file_size(path, ec) > 0;

    PreferenceOpenResult result;
    result.outcome = hadData ? PreferenceOpenOutcome::Reused : PreferenceOpenOutcome::Fresh;
    Attempt attempt;
    if (hadData && !HasSqliteHeader(path)) {
        attempt.verdict = Verdict::Damaged;
        attempt.problem = "it is not an SQLite database";
    } else {
        attempt = Connect(path);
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
        attempt = Connect(path);
    }
    // Reached by an unusable file, which stays in place, and by a second attempt that failed after
    // the move.
    if (attempt.verdict != Verdict::Ok) return MemoryOnly(path, attempt.problem, memoryStore());

    // Counted before the cache is moved into the store.
    const std::size_t keys = attempt.cache.items().size();
    result.store.reset(
        new SqlitePreferenceStore(path, attempt.db, attempt.statements, std::move(attempt.cache)));
    spdlog::info("preferences: {} with {} keys", path.string(), keys);
    return result;
}

}  // namespace fw::platform
