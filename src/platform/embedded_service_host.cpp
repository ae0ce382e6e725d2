// The embedded service set: the SQLite preference store, JSON lines analytics, the JSON remote
// config and simulated ads.
#include "platform/data_dir.h"
#include "platform/json_lines_analytics.h"
#include "platform/json_remote_config.h"
#include "platform/service_host.h"

namespace fw::platform {

ServiceHost MakeEmbeddedServiceHost(const EmbeddedOptions& options) {
    ServiceHost host;
    // A folder that cannot be made is logged; the store and analytics then report their own
    // failures and the game runs on from memory.
    EnsureDataDir(options.dataDir);
    PreferenceOpenResult opened = SqlitePreferenceStore::Open(options.dataDir / "prefs.db");
    host.prefsOutcome = opened.outcome;
    host.prefs = std::move(opened.store);
    host.remote =
        std::make_unique<JsonRemoteConfig>(JsonRemoteConfig::FromFile(options.remoteConfigPath));
    if (options.simulatedClock) {
        auto manual = std::make_unique<ManualClock>(SystemClock().UtcNowSeconds());
        host.manualClock = manual.get();
        host.clock = std::move(manual);
    } else {
        host.clock = std::make_unique<SystemClock>();
    }
    host.analytics =
        std::make_unique<JsonLinesAnalytics>(options.dataDir / "analytics.jsonl", *host.clock);

    SimulatedAdConfig adConfig;
    if (options.ads) {
        adConfig = *options.ads;
    } else {
        adConfig.seed = options.seed;
        adConfig = AdConfigFromRemote(*host.remote, adConfig);
    }
    auto ads = std::make_unique<SimulatedAdService>(adConfig);
    host.simulatedAds = ads.get();
    host.ads = std::move(ads);
    host.haptics = std::make_unique<LoggedHaptics>();
    host.store = std::make_unique<LoggedStorePage>();
    host.random = std::make_unique<SeededRandom>(options.seed);
    return host;
}

}  // namespace fw::platform
