// Power cuts during a short autoplay session: the store's file writes and syncs are recorded,
// then the files a cut would leave are rebuilt at many points and opened with the game's own
// store. Every state found must be one the game committed, never older than the last Save that
// returned, and nothing may be taken for damage and moved aside.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <random>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/game_script.h"
#include "platform/recording_vfs.h"
#include "platform/sqlite_preference_store.h"
#include "platform/test_support.h"
#include "sim/autoplayer.h"
#include "sim/game_session.h"

namespace fw::sim {
namespace {

using platform::PreferenceOpenOutcome;
using platform::PreferenceValue;
using platform::testing::FileOp;
using platform::testing::RecordingVfs;
using State = std::map<std::string, PreferenceValue, std::less<>>;

// Passes every call to the game's store and remembers each committed state with the position
// in the write log where its commit had ended, and where each Save returned.
class CommitTracker final : public platform::PreferenceStore {
public:
    explicit CommitTracker(platform::PreferenceStore& inner) : inner_(inner) {
        snapshots.push_back({{}, 0});
    }
    int GetInt(std::string_view key, int fallback) const override {
        return inner_.GetInt(key, fallback);
    }
    float GetFloat(std::string_view key, float fallback) const override {
        return inner_.GetFloat(key, fallback);
    }
    bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    void SetInt(std::string_view key, int value) override {
        inner_.SetInt(key, value);
        live_.insert_or_assign(std::string(key), value);
    }
    void SetFloat(std::string_view key, float value) override {
        inner_.SetFloat(key, value);
        live_.insert_or_assign(std::string(key), value);
    }
    void DeleteAll() override {
        inner_.DeleteAll();
        live_.clear();
        Snap();
        saves.push_back({Log().size(), snapshots.size() - 1});
    }
    platform::PreferenceEntries Entries() const override { return inner_.Entries(); }
    void ReplaceAll(const platform::PreferenceEntries& entries) override {
        inner_.ReplaceAll(entries);
        live_.clear();
        for (const auto& [key, value] : entries) live_.insert_or_assign(key, value);
        Snap();
        saves.push_back({Log().size(), snapshots.size() - 1});
    }
    void Save() override {
        inner_.Save();
        Snap();
        saves.push_back({Log().size(), snapshots.size() - 1});
    }
    void CommitDirty() override {
        inner_.CommitDirty();
        Snap();
    }

    struct Snapshot {
        State state;
        std::size_t logEnd;  // the commit's writes are in (previous logEnd, logEnd]
    };
    struct SaveMark {
        std::size_t logEnd;
        std::size_t snapshot;
    };
    std::vector<Snapshot> snapshots;
    std::vector<SaveMark> saves;

private:
    static const std::vector<FileOp>& Log() { return RecordingVfs::Get().ops; }
    void Snap() {
        if (live_ != snapshots.back().state) snapshots.push_back({live_, Log().size()});
    }

    platform::PreferenceStore& inner_;
    State live_;
};

// A second process that holds a read transaction on the save for the whole session, as a
// backup tool or a shell might: it keeps every checkpoint from completing.
class Reader {
public:
    void Start(const std::filesystem::path& db) {
        int go[2], ready[2];
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(ready), 0);
        pid_ = fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            close(go[1]);
            close(ready[0]);
            sqlite3* conn = nullptr;
            char byte = 0;
            int ok = sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READONLY, "unix") == 0 &&
                     sqlite3_exec(conn, "BEGIN; SELECT count(*) FROM prefs;", nullptr, nullptr,
                                  nullptr) == SQLITE_OK;
            byte = ok ? 1 : 0;
            if (write(ready[1], &byte, 1) != 1) _exit(3);
            if (read(go[0], &byte, 1) < 0) _exit(4);  // until the parent closes the pipe
            _exit(0);
        }
        close(go[0]);
        close(ready[1]);
        release_ = go[1];
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        ASSERT_EQ(byte, 1) << "the reader could not open a transaction";
    }
    void Stop() {
        if (pid_ <= 0) return;
        close(release_);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    ~Reader() { Stop(); }

private:
    pid_t pid_ = -1;
    int release_ = -1;
};

struct Session {
    std::vector<FileOp> log;
    std::vector<CommitTracker::Snapshot> snapshots;
    std::vector<CommitTracker::SaveMark> saves;
    int purchases = 0;
};

Session RunAutoplay(const std::filesystem::path& dir, bool withReader) {
    Session out;
    RecordingVfs& vfs = RecordingVfs::Get();
    vfs.Record(dir);
    SessionOptions options;
    options.dataDir = dir;
    options.remoteConfig = "/nonexistent/remote.json";
    options.simulatedClock = true;
    auto game = std::make_unique<GameSession>(options);
    CommitTracker tracker(*game->host().prefs);
    game->runtime().services().prefs = &tracker;
    // A commit every fifth of a second keeps the log short while leaving many frames between.
    game->runtime().SetCommitEveryFrames(12);
    game->Start();
    Reader reader;
    Autoplayer player;
    constexpr int kSeconds = 240;
    for (int second = 0; second < kSeconds; ++second) {
        for (int f = 0; f < 60; ++f) game->Step(1.0f / 60.0f);
        // Besides the game's own: a Save every 3 s, as pauses and quits would make them.
        if (second % 3 == 0) tracker.Save();
        if (withReader && second == 5) {
            tracker.Save();
            reader.Start(dir / "prefs.db");
        }
        Purchase bought;
        player.WatchOfferedVideos();
        if (GameManager* wallet = GameManager::Instance;
            wallet != nullptr && player.BuyCheapest(wallet->coinCount, bought)) {
            ++out.purchases;
            if (bought.kind == Purchase::Kind::Factory) player.EnterBoughtFactory();
        }
    }
    game->Quit();
    game.reset();
    reader.Stop();
    vfs.Stop();
    out.log = vfs.ops;
    out.snapshots = std::move(tracker.snapshots);
    out.saves = std::move(tracker.saves);
    return out;
}

// The files on disk after a cut just before log entry `cut`. Synced data is all there; the
// writes since a file's last sync are either all kept in order with the last one torn, or
// each kept, dropped or torn on its own.
class Disk {
public:
    explicit Disk(const std::vector<FileOp>& log) : log_(log) {
        std::map<std::string, std::optional<std::string>> files;
        for (std::size_t i = 0; i < log.size(); ++i) {
            Apply(files, log[i], log[i].data.size());
            if (log[i].kind == FileOp::Kind::Sync) synced_[i] = files[log[i].file];
        }
    }

    enum class Mode { InOrderLastTorn, EachOnItsOwn };

    std::map<std::string, std::optional<std::string>> At(std::size_t cut, Mode mode,
                                                         std::mt19937& random) const {
        std::map<std::string, std::optional<std::string>> files;
        for (const char* name : {"prefs.db", "prefs.db-wal"}) {
            std::size_t from = 0;
            for (std::size_t i = cut; i-- > 0;) {
                if (log_[i].kind == FileOp::Kind::Sync && log_[i].file == name) {
                    files[name] = synced_.at(i);
                    from = i + 1;
                    break;
                }
            }
            for (std::size_t i = from; i < cut; ++i) {
                const FileOp& op = log_[i];
                if (op.file != name) continue;
                std::size_t keep = op.data.size();
                if (mode == Mode::InOrderLastTorn) {
                    if (i + 1 == cut) keep = random() % (op.data.size() + 1);
                } else if (op.kind != FileOp::Kind::Create) {
                    const unsigned roll = random() % 4;
                    if (roll == 0) continue;  // dropped
                    if (roll == 1) keep = random() % (op.data.size() + 1);
                }
                Apply(files, op, keep);
            }
        }
        return files;
    }

private:
    static void Apply(std::map<std::string, std::optional<std::string>>& files, const FileOp& op,
                      std::size_t keep) {
        std::optional<std::string>& f = files[op.file];
        switch (op.kind) {
            case FileOp::Kind::Create:
                if (!f) f = std::string();
                break;
            case FileOp::Kind::Delete:
                f.reset();
                break;
            case FileOp::Kind::Truncate:
                if (f) f->resize(static_cast<std::size_t>(op.offset));
                break;
            case FileOp::Kind::Write:
                if (!f) f = std::string();
                if (f->size() < op.offset + keep) f->resize(op.offset + keep);
                std::copy_n(op.data.begin(), keep, f->begin() + op.offset);
                break;
            case FileOp::Kind::Sync:
                break;
        }
    }

    const std::vector<FileOp>& log_;
    std::map<std::size_t, std::optional<std::string>> synced_;
};

struct Verdicts {
    int cuts = 0;
    int lostSaves = 0;
    int unknownStates = 0;
    int movedAside = 0;
    std::string firstProblem;
};

// `seed` picks the torn and dropped writes, so passes with other seeds see other disks.
void Check(const Session& s, Disk::Mode mode, const std::vector<std::size_t>& cuts, unsigned seed,
           Verdicts& v) {
    std::mt19937 random(static_cast<unsigned>(mode) * 7919 + seed);
    const Disk disk(s.log);
    for (const std::size_t cut : cuts) {
        ++v.cuts;
        platform::testing::TempDir after;
        for (const auto& [name, bytes] : disk.At(cut, mode, random)) {
            if (bytes) platform::testing::WriteFile(after / name, *bytes);
        }
        platform::PreferenceOpenResult opened;
        {
            platform::testing::LogCapture quiet;
            ::testing::internal::CaptureStderr();
            opened = platform::SqlitePreferenceStore::Open(after / "prefs.db");
            ::testing::internal::GetCapturedStderr();
        }
        auto note = [&](const std::string& what) {
            if (v.firstProblem.empty()) v.firstProblem = fmt::format("cut {}: {}", cut, what);
        };
        if (opened.outcome != PreferenceOpenOutcome::Fresh &&
            opened.outcome != PreferenceOpenOutcome::Reused) {
            ++v.movedAside;
            note("not reused: " + opened.problem);
            continue;
        }
        State found;
        for (const auto& [key, value] : opened.store->Entries()) found[key] = value;
        // The oldest state allowed: the one of the last Save that had returned.
        std::size_t floor = 0;
        for (const auto& save : s.saves) {
            if (save.logEnd <= cut) floor = save.snapshot;
        }
        std::optional<std::size_t> match;
        for (std::size_t j = 0; j < s.snapshots.size(); ++j) {
            const bool started = j == 0 || s.snapshots[j - 1].logEnd < cut;
            if (started && s.snapshots[j].state == found) match = j;
        }
        if (!match) {
            ++v.unknownStates;
            note(fmt::format("a state the game never committed ({} keys)", found.size()));
        } else if (*match < floor) {
            ++v.lostSaves;
            note(fmt::format("state {} is older than the Save of state {}", *match, floor));
        }
    }
}

// Cut points: right after every Save returned (where a lost sync shows), and spread evenly
// over the whole log.
std::vector<std::size_t> CutPoints(const Session& s, std::size_t spread) {
    std::vector<std::size_t> cuts;
    for (const auto& save : s.saves) cuts.push_back(save.logEnd);
    for (std::size_t i = 1; i <= spread; ++i) cuts.push_back(s.log.size() * i / spread);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    return cuts;
}

class PowerLossTest : public ::testing::TestWithParam<bool> {};

TEST_P(PowerLossTest, EveryCutLeavesACommittedStateAndNoSaveIsLost) {
    platform::testing::TempDir dir;
    const Session s = RunAutoplay(dir.path(), GetParam());
    ASSERT_GE(s.purchases, 8);
    ASSERT_GE(s.saves.size(), 40u);
    ASSERT_GT(s.snapshots.size(), 50u);
    Verdicts v;
    const auto cuts = CutPoints(s, 120);
    Check(s, Disk::Mode::InOrderLastTorn, cuts, 1, v);
    Check(s, Disk::Mode::EachOnItsOwn, cuts, 1, v);
    Check(s, Disk::Mode::EachOnItsOwn, cuts, 2, v);
    std::printf("power loss: %d cuts over %zu writes, %zu commits, %zu saves, %d purchases\n",
                v.cuts, s.log.size(), s.snapshots.size() - 1, s.saves.size(), s.purchases);
    EXPECT_EQ(v.movedAside, 0) << v.firstProblem;
    EXPECT_EQ(v.unknownStates, 0) << v.firstProblem;
    EXPECT_EQ(v.lostSaves, 0) << v.firstProblem;
}

INSTANTIATE_TEST_SUITE_P(Modes, PowerLossTest, ::testing::Values(false, true),
                         [](const auto& info) {
                             return info.param ? "WithAReaderHoldingTheLog" : "Alone";
                         });

}  // namespace
}  // namespace fw::sim
