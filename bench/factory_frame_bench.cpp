// One frame of the busiest first factory: all three lines open with five lanes, every station
// and head at its top level and the lanes full of items. Reports the per-frame median and tail
// and the heap allocations per frame, counted by a replaced global operator new.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "content/factory_builder.h"
#include "content/scenes.h"
#include "core/game_script.h"
#include "core/saved_keys.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "platform/log.h"
#include "platform/service_host.h"
#include "production/production_line_script.h"
#include "production/production_station_script.h"

namespace {
// The benchmark's JSON goes to stdout; the game's log lines must not.
const bool logToStderr = (fw::platform::InitStderrLog(), true);
std::atomic<bool> counting{false};
std::atomic<long long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// The compiler takes these for the standard pair and, once inlined, warns of malloc memory
// freed as new memory; here both sides are malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace fw {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kLines = 3;

void Frames(Runtime& rt, int n) {
    for (int i = 0; i < n; ++i) rt.Step(kStep);
}

void OpenAllLines(Runtime& rt) {
    for (int i = 1; i < kLines; ++i) rt.Find(content::LineRootName(i))->SetActive(true);
    Frames(rt, 10);
}

// Stores the top level of every purchase of the open lines, so the next load restores them.
void StoreTopLevels(platform::PreferenceStore& prefs) {
    for (ProductionLineScript* line : GameScript::Instance->productionLines) {
        if (line == nullptr) continue;
        prefs.SetInt(keys::Pl(line->lineIdx), line->maxLineCount());
        prefs.SetInt(keys::PlSpeed(line->lineIdx), line->maxLineLevel);
        for (ProductionStationScript* st : line->stationList) {
            if (st->isFinalStation) continue;
            prefs.SetInt(keys::StationLevel(st->stationId()),
                         st->maxLevelBase() + line->maxLineLevel);
            for (const auto& sm : st->subMachineList)
                prefs.SetInt(keys::SubMachineLevel(st->stationId(), sm.line), sm.maxLevel);
        }
    }
}

size_t ItemsOnLanes() {
    size_t n = 0;
    for (ProductionLineScript* line : GameScript::Instance->productionLines) {
        if (line != nullptr) n += line->activeProducts().size();
    }
    return n;
}

void BM_BusiestFactoryFrame(benchmark::State& state) {
    auto host = platform::MakeMemoryServiceHost(1);
    Runtime rt(host->services());
    rt.SetBuildList(content::BuildList());
    rt.LoadScene(1);
    OpenAllLines(rt);
    StoreTopLevels(host->prefs);
    rt.LoadScene(1);
    OpenAllLines(rt);
    // Fill the lanes and let every pool and list reach its steady size.
    Frames(rt, 60 * 40);

    std::vector<double> frameNs;
    frameNs.reserve(1 << 20);
    allocations = 0;
    counting = true;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        rt.Step(kStep);
        const auto t1 = std::chrono::steady_clock::now();
        if (frameNs.size() < frameNs.capacity())
            frameNs.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    counting = false;

    std::sort(frameNs.begin(), frameNs.end());
    auto at = [&](double q) {
        return frameNs.empty() ? 0.0 : frameNs[static_cast<size_t>(q * (frameNs.size() - 1))];
    };
    state.counters["median_us"] = at(0.5) / 1000.0;
    state.counters["p90_us"] = at(0.9) / 1000.0;
    state.counters["p99_us"] = at(0.99) / 1000.0;
    state.counters["max_us"] = at(1.0) / 1000.0;
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations.load()),
                                                            benchmark::Counter::kAvgIterations);
    state.counters["items"] = static_cast<double>(ItemsOnLanes());
}
BENCHMARK(BM_BusiestFactoryFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace fw

BENCHMARK_MAIN();
