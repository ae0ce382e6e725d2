// The SQLite store's file handling: crash safety, damaged and unusable files, failed writes.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>

#include <sqlite3.h>

#include <cmath>
#include <regex>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "platform/sqlite_preference_store.h"
#include "test_support.h"

namespace fw::platform {
namespace {

using testing::LogCapture;
using testing::ReadFile;
using testing::RunInChild;
using testing::WriteFile;

// Opens the SQLite store on a file in a temporary folder and checks the reported outcome, the
// bytes left on disk and what the store does afterwards. Tests commonly close a store before
// opening the path again, because a second store on a live file is told it is in use. Failing
// writes are forced with a file-size limit inside a child process, which reports by exit code. The
// helpers further down catch stderr under that limit and put rows into a save behind the store's
// back.
class SqliteStoreTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    // Built from dir, so it has to be declared after it.
    std::filesystem::path path = dir / "prefs.db";
};

TEST_F(SqliteStoreTest, FreshFileIsInWalModeAndReusedOnReopen) {
    {
        // The scope closes this store before the file is read and opened again below.
        PreferenceOpenResult opened = SqlitePreferenceStore::Open(path);
        EXPECT_EQ(opened.outcome, PreferenceOpenOutcome::Fresh);
        opened.store->SetInt("fp", 1);
        opened.store->Save();
    }
    // Bytes 18 and 19 of an SQLite header are 2 for a WAL database.
    const std::string header = ReadFile(path).substr(0, 20);
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
    PreferenceOpenResult again = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(again.outcome, PreferenceOpenOutcome::Reused);
    EXPECT_EQ(again.store->GetInt("fp", 0), 1);
}

TEST_F(SqliteStoreTest, CommitWithNothingChangedWritesNothing) {
    auto store = SqlitePreferenceStore::Open(path).store;
    store->SetInt("pl0", 1);
    store->CommitDirty();
    // An unchanged log size stands for "no frame written". The real change at the end must make it
    // grow, which shows that the measure can tell the difference.
    const auto walSize = std::filesystem::file_size(dir / "prefs.db-wal");
    for (int i = 0; i < 100; ++i) store->CommitDirty();
    store->SetInt("pl0", 1);  // same value: still nothing to write
    store->CommitDirty();
    EXPECT_EQ(std::filesystem::file_size(dir / "prefs.db-wal"), walSize);
    store->SetInt("pl0", 2);
    store->CommitDirty();
    EXPECT_GT(std::filesystem::file_size(dir / "prefs.db-wal"), walSize);
}

// The child saves some keys, then commits a frame at a time and reports each committed frame
// through a pipe; it is killed in the middle of that loop.
TEST_F(SqliteStoreTest, CommittedKeysSurviveAKilledProcess) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        fcntl(fds[1], F_SETFL, O_NONBLOCK);  // the parent stops reading; never block on it
        auto store = SqlitePreferenceStore::Open(path).store;
        for (int i = 0; i < 50; ++i) store->SetInt(fmt::format("st{}_u", i), i);
        store->SetFloat("coinCount", 1234.5f);
        store->Save();
        // The child never leaves this loop, so only the kill ends it. The report is sent after the
        // commit, so a frame number read by the parent was already committed.
        for (int frame = 0;; ++frame) {
            store->SetInt("frame", frame);
            store->SetFloat(fmt::format("f{}", frame % 100), float(frame));
            store->CommitDirty();
            // When the pipe is full the report is lost and the loop goes on, so reports may lag
            // behind the commits but never run ahead.
            if (write(fds[1], &frame, sizeof frame) < 0) continue;
        }
    }
    // The parent must drop its own write end, or the draining read after the kill would wait
    // forever instead of seeing the end of the pipe.
    close(fds[1]);
    int frame = -1;
    int committed = -1;
    while (committed < 300 && read(fds[0], &frame, sizeof frame) == sizeof frame) committed = frame;
    kill(pid, SIGKILL);
    int status = 0;
    // Once the child is reaped nothing more can enter the pipe, so the loop below collects the
    // last report.
    waitpid(pid, &status, 0);
    while (read(fds[0], &frame, sizeof frame) == sizeof frame) committed = frame;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child died early";
    // Also guarantees that the 100 frames checked at the end were really written.
    ASSERT_GE(committed, 300);

    PreferenceOpenResult opened = SqlitePreferenceStore::Open(path);
    ASSERT_EQ(opened.outcome, PreferenceOpenOutcome::Reused);
    PreferenceStore& store = *opened.store;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(store.GetInt(fmt::format("st{}_u", i), -1), i);
    EXPECT_FLOAT_EQ(store.GetFloat("coinCount", 0.0f), 1234.5f);
    // May be higher than committed: the kill can land between a commit and its report, or reports
    // were dropped.
    const int lastFrame = store.GetInt("frame", -1);
    EXPECT_GE(lastFrame, committed);
    // Each f key holds the latest frame with its remainder, never older than the reports.
    for (int j = committed - 99; j <= committed; ++j) {
        // With committed 350 and lastFrame 352, j = 251 reads f51, which frame 351 has
        // overwritten: 351 is at least 251, at most 352, and leaves 51. An f key newer than
        // "frame" would mean that half of a commit was kept.
        const float value = store.GetFloat(fmt::format("f{}", j % 100), -1.0f);
        EXPECT_GE(value, float(j));
        EXPECT_LE(value, float(lastFrame));
        EXPECT_EQ(int(value) % 100, j % 100);
    }
}

TEST_F(SqliteStoreTest, DamagedFileIsMovedAsideIntactAndAFreshOneStarted) {
    std::string garbage;
    while (garbage.size() < 8192) garbage += "this is the player's old save, not a database\n";
    WriteFile(path, garbage);
    // The log has to move along with its database, or the fresh file would start life beside a log
    // that is not its own.
    WriteFile(dir / "prefs.db-wal", "stale log");
    LogCapture log;
    ::testing::internal::CaptureStderr();
    PreferenceOpenResult opened = SqlitePreferenceStore::Open(path);
    const std::string stderrText = ::testing::internal::GetCapturedStderr();

    ASSERT_EQ(opened.outcome, PreferenceOpenOutcome::Recovered);
    const std::string aside = opened.movedAside.filename().string();
    // The name carries a UTC time to the second, such as prefs.db.corrupt-20240131T235959Z.
    EXPECT_TRUE(std::regex_match(aside, std::regex(R"(prefs\.db\.corrupt-\d{8}T\d{6}Z)"))) << aside;
    EXPECT_EQ(ReadFile(opened.movedAside), garbage);
    EXPECT_EQ(ReadFile(opened.movedAside.string() + "-wal"), "stale log");
    EXPECT_NE(stderrText.find(opened.movedAside.string()), std::string::npos) << stderrText;
    ASSERT_EQ(log.Lines("error").size(), 1u);
    EXPECT_NE(log.Lines("error")[0].find(opened.movedAside.string()), std::string::npos);

    EXPECT_FALSE(opened.store->HasKey("fp"));
    opened.store->SetInt("fp", 1);
    // Closes the store without a Save, so the next open also shows that closing keeps the change.
    opened.store.reset();
    PreferenceOpenResult again = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(again.outcome, PreferenceOpenOutcome::Reused);
    EXPECT_EQ(again.store->GetInt("fp", 0), 1);
}

TEST_F(SqliteStoreTest, DatabaseWithDamagedPagesFailsTheCheckAndIsMovedAside) {
    {
        auto store = SqlitePreferenceStore::Open(path).store;
        for (int i = 0; i < 500; ++i) store->SetInt(fmt::format("station{}_s{}", i, i % 7), i);
        store->Save();
    }
    std::string bytes = ReadFile(path);
    // Makes sure the range overwritten next lies inside the file.
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Overwrites bytes 4096 to 12287, the second and third pages at a page size of 4096. With the
    // first page intact the file still looks like a database, so only a check of its contents can
    // find the damage.
    std::fill(bytes.begin() + 4096, bytes.begin() + 3 * 4096, '\xA5');  // header intact
    WriteFile(path, bytes);

    PreferenceOpenResult opened = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(opened.outcome, PreferenceOpenOutcome::Recovered) << opened.problem;
    EXPECT_EQ(ReadFile(opened.movedAside), bytes);
    EXPECT_FALSE(opened.store->HasKey("station1_s1"));
}

// The time in the name has a resolution of one second, so two recoveries in a row would collide
// unless the second picks another name. Different fill bytes show which file is which.
TEST_F(SqliteStoreTest, SecondRecoveryInTheSameSecondKeepsBothFiles) {
    WriteFile(path, std::string(4096, 'x'));
    const auto first = SqlitePreferenceStore::Open(path).movedAside;
    WriteFile(path, std::string(4096, 'y'));
    const auto second = SqlitePreferenceStore::Open(path).movedAside;
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadFile(first), std::string(4096, 'x'));
    EXPECT_EQ(ReadFile(second), std::string(4096, 'y'));
}

// Paths no store can use: the game keeps running from memory and nothing is moved or deleted.
TEST_F(SqliteStoreTest, UnusablePathRunsFromMemoryAndTouchesNothing) {
    WriteFile(dir / "plain-file", "keep me");
    std::filesystem::create_directory(dir / "a-folder");
    // Three ways to be unusable: the path is a folder, its parent is a plain file, or its parent
    // does not exist.
    for (const auto& unusable :
         {dir / "a-folder", dir / "plain-file" / "prefs.db", dir / "missing-folder" / "prefs.db"}) {
        SCOPED_TRACE(unusable.string());
        LogCapture log;
        ::testing::internal::CaptureStderr();
        PreferenceOpenResult opened = SqlitePreferenceStore::Open(unusable);
        EXPECT_NE(::testing::internal::GetCapturedStderr().find(unusable.string()),
                  std::string::npos);
        EXPECT_EQ(opened.outcome, PreferenceOpenOutcome::MemoryOnly);
        EXPECT_EQ(log.Lines("error").size(), 1u);
        PreferenceStore& store = *opened.store;
        store.SetInt("linelvl", 3);
        store.CommitDirty();
        store.Save();
        EXPECT_EQ(store.GetInt("linelvl", 0), 3);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a-folder"));
    EXPECT_EQ(ReadFile(dir / "plain-file"), "keep me");
    // The store must not create the missing parent folder by itself.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing-folder"));
}

// A file-size limit of zero makes every write fail with EFBIG, like a full disk, even for
// root; it is set in a child so the test process keeps its limits.
TEST_F(SqliteStoreTest, FailedWritesAreLoggedOnceKeptInMemoryAndRetried) {
    // The return codes take the place of EXPECT in the child: 1 to 4 name the check that failed
    // and 0 means success.
    const int result = RunInChild([&] {
        auto store = SqlitePreferenceStore::Open(path).store;
        store->SetInt("linelvl", 1);
        store->Save();
        LogCapture log;
        // The default action of SIGXFSZ ends the process; when it is ignored, the write returns an
        // error that the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        // Only the soft limit drops to zero. The hard limit stays, so the child may raise the soft
        // one again later.
        const rlimit none{0, previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
        store->SetInt("linelvl", 2);
        store->SetFloat("coinCount", 9.5f);
        store->CommitDirty();
        store->Save();
        // Made while nothing can be written, so the store has to remember it together with the
        // later SetInt.
        store->DeleteAll();
        store->SetInt("linelvl", 3);
        store->Save();
        if (store->IsSaving()) return 1;
        if (store->GetInt("linelvl", 0) != 3 || store->HasKey("coinCount")) return 2;
        // Several attempts have failed by now, yet only the first may log an error.
        if (log.Lines("error").size() != 1) return 3;
        setrlimit(RLIMIT_FSIZE, &previous);
        // No value was set since the last failure, so this Save succeeds only by writing the
        // changes still waiting from before.
        store->Save();
        if (!store->IsSaving()) return 4;
        return 0;
    });
    ASSERT_EQ(result, 0);
    PreferenceOpenResult opened = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(opened.store->GetInt("linelvl", 0), 3);
    EXPECT_FALSE(opened.store->HasKey("coinCount")) << "the delete-all made while failing held";
}

// Stderr into a pipe, for a child under a file-size limit where gtest's capture file cannot
// grow. A few lines fit the pipe's buffer.
class StderrPipe {
public:
    // Order matters: the old stderr is saved before dup2 replaces it. The read end is non-blocking
    // because this process holds the write end too, so a blocking read of an empty pipe would
    // never return.
    StderrPipe() {
        if (pipe(fds_) != 0) std::abort();
        fcntl(fds_[0], F_SETFL, O_NONBLOCK);
        saved_ = dup(STDERR_FILENO);
        dup2(fds_[1], STDERR_FILENO);
    }
    // Puts the real stderr back before the pipe is closed, so that later output does not go to a
    // dead descriptor.
    ~StderrPipe() {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        close(fds_[0]);
        close(fds_[1]);
    }
    // Empties the pipe, so a second call returns only what was written since the first. The loop
    // ends when read finds nothing and returns -1.
    std::string Take() {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(fds_[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
        return text;
    }

private:
    int fds_[2] = {-1, -1};
    int saved_ = -1;
};

// Writes rows straight into a save the way another tool (or a bad disk sector) might.
void WriteRawRows(const std::filesystem::path& path, const char* sql) {
    // Callers have no store open on the path at this point. A failed ASSERT leaves only this
    // helper; the calling test carries on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

struct StoredValueCase {
    const char* name;
    // SQL text placed after the key in the INSERT, so "0, NULL" becomes VALUES('bad', 0, NULL).
    // Kind 0 is an int and kind 1 a float.
    const char* row;  // kind, value
};

class StoredValueTest : public SqliteStoreTest,
                        public ::testing::WithParamInterface<StoredValueCase> {};

// The file stays (it is a sound database); only the bad value gives way to the default.
TEST_P(StoredValueTest, ImplausibleValueReadsAsItsDefaultWithOneLineNamingTheKey) {
    {
        auto store = SqlitePreferenceStore::Open(path).store;
        // A sound key beside the bad one, to show that it survives.
        store->SetInt("linelvl", 3);
        store->Save();
    }
    WriteRawRows(
        path,
        fmt::format("INSERT OR REPLACE INTO prefs VALUES('bad', {})", GetParam().row).c_str());
    LogCapture log;
    PreferenceOpenResult opened = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(opened.outcome, PreferenceOpenOutcome::Reused);
    EXPECT_FALSE(opened.store->HasKey("bad"));
    EXPECT_EQ(opened.store->GetInt("bad", 7), 7);
    EXPECT_EQ(opened.store->GetFloat("bad", 7.0f), 7.0f);
    EXPECT_EQ(opened.store->GetInt("linelvl", 0), 3);
    const auto warnings = log.Lines("warning");
    // HasKey and two reads have touched the key by now, and still there is a single warning.
    ASSERT_EQ(warnings.size(), 1u) << log.text();
    EXPECT_NE(warnings[0].find("key bad "), std::string::npos) << warnings[0];
}

// The range cases would look plausible if they were just cut to 32 bits: 4294967296 would become 0
// and -2147483649 would become 2147483647. 1e300 fits SQLite's double but not a float, and the
// literal 9e999 overflows to infinity.
INSTANTIATE_TEST_SUITE_P(Cases, StoredValueTest,
                         ::testing::Values(StoredValueCase{"NullFloat", "1, NULL"},
                                           StoredValueCase{"NullInt", "0, NULL"},
                                           StoredValueCase{"TextInt", "0, 'twelve'"},
                                           StoredValueCase{"TextFloat", "1, '3.5'"},
                                           StoredValueCase{"BlobInt", "0, x'0102'"},
                                           StoredValueCase{"FloatInIntSlot", "0, 2.5"},
                                           StoredValueCase{"IntBeyond32Bits", "0, 4294967296"},
                                           StoredValueCase{"IntBelow32Bits", "0, -2147483649"},
                                           StoredValueCase{"FloatBeyondFloatRange", "1, 1e300"},
                                           StoredValueCase{"InfiniteFloat", "1, 9e999"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Judged before anything is written: another program's database is moved aside unchanged
// (not switched to WAL, no table added), and a new save is started beside it.
TEST_F(SqliteStoreTest, ForeignDatabaseIsNotAdoptedAndKeptByteForByte) {
    WriteRawRows(path,
                 "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
                 "INSERT INTO notes(body) VALUES('shopping list');");
    // Taken before the store sees the file, so the comparison below would catch even a changed
    // header byte.
    const std::string before = ReadFile(path);
    ASSERT_EQ(before[18], 1) << "rollback-journal file to begin with";
    PreferenceOpenResult opened = SqlitePreferenceStore::Open(path);
    ASSERT_EQ(opened.outcome, PreferenceOpenOutcome::Recovered);
    EXPECT_NE(opened.problem.find("another program"), std::string::npos) << opened.problem;
    EXPECT_EQ(ReadFile(opened.movedAside), before);
    opened.store->SetInt("fp", 1);
    opened.store.reset();
    EXPECT_EQ(SqlitePreferenceStore::Open(path).store->GetInt("fp", 0), 1);
}

TEST_F(SqliteStoreTest, SecondCopyOnTheSameFolderIsToldTheSaveIsInUse) {
    auto first = SqlitePreferenceStore::Open(path);
    first.store->SetInt("fp", 1);
    // Puts the key on disk first, so its absence from the second store means the file was not
    // read.
    first.store->Save();
    ::testing::internal::CaptureStderr();
    PreferenceOpenResult second = SqlitePreferenceStore::Open(path);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(second.outcome, PreferenceOpenOutcome::InUse);
    EXPECT_NE(err.find("in use by another copy of the game"), std::string::npos) << err;
    EXPECT_FALSE(second.store->HasKey("fp")) << "nothing is read from a save in use";
    EXPECT_FALSE(second.store->IsSaving());
    first.store.reset();
    // The second store is still alive here, so a store told "in use" must not hold a claim on the
    // file itself.
    EXPECT_EQ(SqlitePreferenceStore::Open(path).outcome, PreferenceOpenOutcome::Reused);
}

// A save whose folder takes no new file (here: a file-size limit of zero, so the -shm file
// SQLite needs cannot be made, as on a full disk) is shown as it is and never replaced.
TEST_F(SqliteStoreTest, SaveThatCannotBeWrittenIsLoadedReadOnlyAndLeftUntouched) {
    {
        auto store = SqlitePreferenceStore::Open(path).store;
        store->SetInt("linelvl", 4);
        store->SetFloat("coinCount", 1234.5f);
        store->Save();
    }
    // A -shm file left over from the first store could be reused, and the open below would then
    // not fail as intended.
    ASSERT_FALSE(std::filesystem::exists(dir / "prefs.db-shm"));
    const std::string before = ReadFile(path);
    // Runs in a child because the limit is never lifted again; codes 1 to 5 name the failed check.
    const int result = RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &none);
        StderrPipe capture;
        PreferenceOpenResult opened = SqlitePreferenceStore::Open(path);
        const std::string err = capture.Take();
        if (opened.outcome != PreferenceOpenOutcome::ReadOnly) return 1;
        if (opened.store->GetInt("linelvl", 0) != 4) return 2;
        if (opened.store->GetFloat("coinCount", 0.0f) != 1234.5f) return 3;
        if (err.find("will not be saved") == std::string::npos) return 4;
        if (opened.store->IsSaving()) return 5;
        // A change to a read-only store stays in memory. The parent then finds the file's bytes
        // unchanged and reads 4, not 5.
        opened.store->SetInt("linelvl", 5);
        opened.store->Save();
        return 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(SqlitePreferenceStore::Open(path).store->GetInt("linelvl", 0), 4);
}

// A save from a newer SQLite (write version 3 in its header) is sound but refuses writes: it is
// shown read-only and kept as it is, never played on as if progress were kept.
TEST_F(SqliteStoreTest, SaveThatRefusesWritesIsLoadedReadOnly) {
    {
        auto store = SqlitePreferenceStore::Open(path).store;
        store->SetInt("linelvl", 4);
        store->Save();
    }
    std::string bytes = ReadFile(path);
    // Byte 18 is the version needed for writing and byte 19 the one for reading. Only the first is
    // raised, so SQLite can still read the file but will not write to it.
    bytes[18] = 3;
    WriteFile(path, bytes);
    ::testing::internal::CaptureStderr();
    PreferenceOpenResult opened = SqlitePreferenceStore::Open(path);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(opened.outcome, PreferenceOpenOutcome::ReadOnly) << opened.problem;
    EXPECT_EQ(opened.store->GetInt("linelvl", 0), 4);
    EXPECT_FALSE(opened.store->IsSaving());
    EXPECT_TRUE(opened.store->TakeSaveFailureNotice()) << "the banner says so once";
    EXPECT_FALSE(opened.store->TakeSaveFailureNotice());
    EXPECT_NE(err.find("will not be saved"), std::string::npos) << err;
    // Closed before the comparison, so a write made while closing would be noticed too.
    opened.store.reset();
    EXPECT_EQ(ReadFile(path), bytes);
}

// Frames that only commit still reach a durable point on the real-time cadence, and a quiet
// game (nothing changed) syncs nothing.
TEST_F(SqliteStoreTest, FrameCommitsBecomeDurableEveryThirtySecondsOfRealTime) {
    // Declared before the store, whose clock refers to it, so that it outlives the store.
    double now = 0.0;
    auto store = SqlitePreferenceStore::Open(path).store;
    store->SetMonotonicClock([&now] { return now; });
    // 5700 steps of 1/60 s make 95 s of play, and the value stops changing at step 4200, which is
    // 70 s. The clock is simulated, so the test does not wait.
    for (int frame = 0; frame < 60 * 95; ++frame) {
        if (frame < 60 * 70) store->SetInt("frame", frame);
        store->CommitDirty();
        now += 1.0 / 60.0;
    }
    // Durable at 30 s and 60 s of play; the changes up to 70 s at 90 s; then nothing is new.
    EXPECT_EQ(store->durableSyncCount(), 3);
    store->Save();
    EXPECT_EQ(store->durableSyncCount(), 3) << "nothing new since the last durable point";
}

TEST_F(SqliteStoreTest, WriteFailureIsOnStderrAndRaisesOneNoticeForTheBanner) {
    const int result = RunInChild([&] {
        auto store = SqlitePreferenceStore::Open(path).store;
        store->SetInt("linelvl", 1);
        store->Save();
        // A healthy store has no notice waiting, so the one found later must come from the
        // failures.
        if (store->TakeSaveFailureNotice() || !store->IsSaving()) return 1;
        signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        const rlimit none{0, previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
        StderrPipe capture;
        // 198 failing commits in a row, which must still raise a single notice.
        for (int i = 2; i < 200; ++i) {
            store->SetInt("linelvl", i);
            store->CommitDirty();
        }
        store->Save();
        const std::string err = capture.Take();
        if (err.find("cannot write") == std::string::npos) return 2;
        if (store->IsSaving()) return 3;
        // The first call takes the notice and the second must find none; swapping them would
        // change the meaning.
        if (!store->TakeSaveFailureNotice() || store->TakeSaveFailureNotice()) return 4;
        setrlimit(RLIMIT_FSIZE, &previous);
        store->Save();
        return store->IsSaving() ? 0 : 5;
    });
    ASSERT_EQ(result, 0);
    // The file skips the values that failed and holds the last one set, 199.
    EXPECT_EQ(SqlitePreferenceStore::Open(path).store->GetInt("linelvl", 0), 199);
}

}  // namespace
}  // namespace fw::platform
