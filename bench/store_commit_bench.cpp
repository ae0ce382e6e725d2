// Cost of the preference store on the frame: a frame that commits the keys a busy factory
// changes, and a durable point (the 30 s cadence or a Save), with the worst single one. The
// file lives in the data folder's file system (not tmpfs), so the fsync is a real one.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/data_dir.h"
#include "platform/scratch_folder.h"
#include "platform/sqlite_preference_store.h"

namespace fw::platform {
namespace {

// In the data folder's file system, which the bench made sure exists.
class Folder : public ScratchFolder {
public:
    Folder() : ScratchFolder(DataDirParent(), "fw-store-bench-") {
        if (path().empty()) std::abort();
    }

private:
    static std::filesystem::path DataDirParent() {
        std::filesystem::path parent = DefaultDataDir().parent_path();
        std::filesystem::create_directories(parent);
        return parent;
    }
};

// Keys a busy frame changes: the balance, a few station and line levels.
void ChangeKeys(PreferenceStore& store, int frame) {
    store.SetFloat("coinCount", static_cast<float>(frame) * 1.5f);
    store.SetInt(fmt::format("st{}_u", frame % 40), frame);
    store.SetInt("linelvl", frame % 9);
}

void BM_FrameCommit(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    Folder folder;
    auto store = SqlitePreferenceStore::Open(folder / "prefs.db").store;
    int frame = 0;
    for (auto _ : state) {
        ChangeKeys(*store, ++frame);
        store->CommitDirty();
    }
}
BENCHMARK(BM_FrameCommit)->Unit(benchmark::kMicrosecond);

// Frames at 60 Hz with the store's 30 s durable cadence: the mean frame cost of the store and
// the worst single frame, which holds the cadence's durable point.
void BM_CadenceFrames(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    Folder folder;
    auto store = SqlitePreferenceStore::Open(folder / "prefs.db").store;
    int frame = 0;
    store->SetMonotonicClock([&frame] { return frame / 60.0; });
    double worst = 0.0;
    double worstDurable = 0.0;
    double total = 0.0;
    long long frames = 0;
    int over4 = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1800; ++i) {
            ChangeKeys(*store, ++frame);
            const int durable = store->durableSyncCount();
            const auto start = std::chrono::steady_clock::now();
            store->CommitDirty();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            worst = std::max(worst, ms);
            over4 += ms > 4.0 ? 1 : 0;
            if (store->durableSyncCount() != durable) worstDurable = std::max(worstDurable, ms);
            total += ms;
            ++frames;
        }
    }
    store->WaitForBackgroundSync();
    state.counters["durable_points"] = store->durableSyncCount();
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_durable_frame_ms"] = worstDurable;
    state.counters["frames_over_4ms"] = over4;
    state.counters["frame_time_pct"] = total / static_cast<double>(frames) / (1000.0 / 60.0) * 100;
}
BENCHMARK(BM_CadenceFrames)->Unit(benchmark::kMillisecond)->Iterations(10);

// A Save: durable before it returns (the log's fsync, then a checkpoint).
void BM_Save(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    Folder folder;
    auto store = SqlitePreferenceStore::Open(folder / "prefs.db").store;
    int frame = 0;
    for (auto _ : state) {
        ChangeKeys(*store, ++frame);
        store->Save();
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace fw::platform

BENCHMARK_MAIN();
