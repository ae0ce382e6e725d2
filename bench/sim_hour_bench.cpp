// An hour of the game through the headless simulator with the autoplayer, as
// `fillworks sim --autoplay --seconds 3600` runs it: wall time, times real time, and the
// process's peak resident memory.
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "sim/simulator.h"

namespace fw::sim {
namespace {

void BM_AutoplayHour(benchmark::State& state) {
    SimOptions options;
    options.seconds = 3600.0;
    options.autoplay = sim::Profile::Greedy;
    SimReport report;
    for (auto _ : state) report = RunSimulation(options);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["wall_s"] = report.wallSeconds;
    state.counters["x_realtime"] = report.simSeconds / report.wallSeconds;
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["purchases"] = static_cast<double>(report.purchases.size());
    state.counters["items_paid"] = static_cast<double>(report.itemsPaid);
}
BENCHMARK(BM_AutoplayHour)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace fw::sim

BENCHMARK_MAIN();
