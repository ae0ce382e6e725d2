// The memory and embedded service sets wire every service.
#include <gtest/gtest.h>

#include "platform/service_host.h"
#include "test_support.h"

namespace fw::platform {
namespace {

// Checks that both ways of building a service host fill in each service and connect them to one
// another. The memory host is driven directly, while the embedded host is built twice on the same
// folder to see what the first one left on disk. Services holds pointers obtained from a host, so
// the host has to outlive their use.
void ExpectComplete(const Services& s) {
    EXPECT_NE(s.prefs, nullptr);
    EXPECT_NE(s.remote, nullptr);
    EXPECT_NE(s.analytics, nullptr);
    EXPECT_NE(s.attribution, nullptr);
    EXPECT_NE(s.ads, nullptr);
    EXPECT_NE(s.haptics, nullptr);
    EXPECT_NE(s.store, nullptr);
    EXPECT_NE(s.clock, nullptr);
    EXPECT_NE(s.random, nullptr);
}

TEST(ServiceHostTest, MemoryHostIsReadyAfterOneUpdate) {
    auto host = MakeMemoryServiceHost(5);
    const Services s = host->services();
    ExpectComplete(s);
    EXPECT_DOUBLE_EQ(s.clock->UtcNowSeconds(), kUtc2026);
    bool initialised = false;
    s.ads->Initialize([&] { initialised = true; });
    // No time needs to pass, but the callback still waits for an Update.
    s.ads->Update(0.0f);
    EXPECT_TRUE(initialised);
    s.attribution->TrackEvent("t");
    s.analytics->LevelStarted(1);
    // One record comes from attribution and one from analytics, so both services feed the same
    // list.
    EXPECT_EQ(host->analytics.records().size(), 2u);
    // Compares first draws, so it holds only while nothing has drawn from the host's generator
    // before.
    EXPECT_EQ(s.random->Range(0, 1000), SeededRandom(5).Range(0, 1000));
}

TEST(ServiceHostTest, EmbeddedHostKeepsItsFilesInTheDataFolder) {
    testing::TempDir dir;
    testing::WriteFile(dir / "remote.json", R"({"sim_ad_init_delay": 0, "gamespeed": 2})");
    EmbeddedOptions options{dir / "data", dir / "remote.json", 3, {}};
    {
        ServiceHost host = MakeEmbeddedServiceHost(options);
        const Services s = host.services();
        ExpectComplete(s);
        EXPECT_EQ(host.prefsOutcome, PreferenceOpenOutcome::Fresh);
        // The host's direct handle and the general interface must refer to the same ad service.
        EXPECT_EQ(host.simulatedAds, s.ads);
        EXPECT_FLOAT_EQ(s.remote->GetFloat("gamespeed", 1.0f), 2.0f);
        s.ads->Initialize(nullptr);
        s.ads->Update(0.0f);
        EXPECT_TRUE(s.ads->IsInitialized()) << "ad tuning came from the remote file";
        s.prefs->SetInt("linelvl", 4);
        s.analytics->LevelStarted(4);
    }
    // Read after the block has destroyed the host, so its output has been written out.
    EXPECT_NE(testing::ReadFile(dir / "data" / "analytics.jsonl").find("levelStarted"),
              std::string::npos);
    // The first host had a key set but no explicit save, so finding it here depends on the work
    // done at shutdown.
    ServiceHost again = MakeEmbeddedServiceHost(options);
    EXPECT_EQ(again.prefsOutcome, PreferenceOpenOutcome::Reused);
    EXPECT_EQ(again.prefs->GetInt("linelvl", 0), 4) << "pending keys are saved on shutdown";
}

}  // namespace
}  // namespace fw::platform
