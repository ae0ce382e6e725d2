// The service bundle of a host, and the memory service set (the embedded one, built on SQLite,
// is in embedded_service_host.cpp so that builds without SQLite link).
#include "platform/service_host.h"

namespace fw::platform {

Services ServiceHost::services() const {
    return {.prefs = prefs.get(),
            .remote = remote.get(),
            .analytics = analytics.get(),
            .attribution = analytics.get(),
            .ads = ads.get(),
            .haptics = haptics.get(),
            .store = store.get(),
            .clock = clock.get(),
            .random = random.get(),
            .shell = shell.get()};
}

namespace {
SimulatedAdConfig MemoryAdConfig(std::uint32_t seed) {
    SimulatedAdConfig config;
    // With no delay, initialisation completes at the first Update after Initialize, even if that
    // Update passes zero seconds.
    config.initDelaySeconds = 0.0f;
    config.seed = seed;
    return config;
}
}  // namespace

MemoryServiceHost::MemoryServiceHost(std::uint32_t seed)
    : ads(MemoryAdConfig(seed)), random(seed) {}

Services MemoryServiceHost::services() {
    // These point at members of the host itself, so they hold only while it stays where it is; its
    // deleted copy operations also rule out moves.
    return {.prefs = &prefs,
            .remote = &remote,
            .analytics = &analytics,
            .attribution = &analytics,
            .ads = &ads,
            .haptics = &haptics,
            .store = &store,
            .clock = &clock,
            .random = &random};
}

std::unique_ptr<MemoryServiceHost> MakeMemoryServiceHost(std::uint32_t seed) {
    // Heap allocation lets ownership change hands without moving the members.
    return std::make_unique<MemoryServiceHost>(seed);
}

}  // namespace fw::platform
