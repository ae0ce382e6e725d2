// Owners of one object per platform service: the embedded set the game runs with, and the
// memory set tests build in one line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/device_services.h"
#include "platform/memory_preference_store.h"
#include "platform/memory_remote_config.h"
#include "platform/recording_analytics.h"
#include "platform/services.h"
#include "platform/simulated_ad_service.h"
#include "platform/sqlite_preference_store.h"

namespace fw::platform {

struct ServiceHost {
    std::unique_ptr<Clock> clock;  // first: the analytics writer reads it until destroyed
    std::unique_ptr<PreferenceStore> prefs;
    PreferenceOpenOutcome prefsOutcome = PreferenceOpenOutcome::Fresh;
    std::unique_ptr<RemoteConfig> remote;
    std::unique_ptr<ReportSink> analytics;  // analytics and attribution
    std::unique_ptr<AdService> ads;
    SimulatedAdService* simulatedAds = nullptr;  // the same object, for the desktop overlay
    ManualClock* manualClock = nullptr;          // set when the clock follows simulated time
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<StorePage> store;
    std::unique_ptr<Random> random;
    std::unique_ptr<AppShell> shell;

    Services services() const;
};

struct EmbeddedOptions {
    std::filesystem::path dataDir;           // created when missing
    std::filesystem::path remoteConfigPath;  // a missing file means every default
    std::uint32_t seed = 0;
    // When empty, taken from the remote file's sim_ad_* keys, with a seed derived from `seed`.
    std::optional<SimulatedAdConfig> ads;
    // The clock starts at the system time and then moves only when the driver advances it, so
    // a simulated hour reads as an hour on the clock.
    bool simulatedClock = false;
};

// prefs.db and analytics.jsonl in the data folder, the JSON remote config, simulated ads,
// the system clock. Call InitLog first so that opening problems reach the log file.
ServiceHost MakeEmbeddedServiceHost(const EmbeddedOptions& options);

// Concrete members, so tests reach the counters and the clock directly.
struct MemoryServiceHost {
    explicit MemoryServiceHost(std::uint32_t seed);
    MemoryServiceHost(const MemoryServiceHost&) = delete;
    MemoryServiceHost& operator=(const MemoryServiceHost&) = delete;

    MemoryPreferenceStore prefs;
    MemoryRemoteConfig remote;
    ManualClock clock;  // starts at 2026-01-01T00:00Z
    RecordingAnalytics analytics{&clock};
    SimulatedAdService ads;  // initialises at the first Update
    LoggedHaptics haptics;
    LoggedStorePage store;
    SeededRandom random;

    Services services();
};

std::unique_ptr<MemoryServiceHost> MakeMemoryServiceHost(std::uint32_t seed);

}  // namespace fw::platform
