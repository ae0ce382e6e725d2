// Simulated ads: timing of initialisation and videos, fill and result rates, and callbacks
// that arrive only from Update.
#include <array>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/memory_remote_config.h"
#include "platform/simulated_ad_service.h"

namespace fw::platform {
namespace {

// Drives the simulated ad service frame by frame with a made-up clock, so no test waits in real
// time. Time moves only through Update, which is also where callbacks arrive; Initialize and the
// Show calls merely queue work. Most tests therefore follow one path: initialise, update once,
// show a video, update until its result is due, then wait for the reload. Random outcomes come
// from a seed in the config and are checked both for their rates and for repeating exactly.
constexpr float kFrame = 1.0f / 60.0f;

// Advances in whole frames until the sum reaches seconds, so it can overshoot by about one frame.
// Callers leave a margin on both sides of a deadline, such as 0.95 and then 0.1 around a delay of
// 1 second.
void RunFor(SimulatedAdService& ads, float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame) ads.Update(kFrame);
}

// Drops only the start-up delay and leaves the other defaults alone. Initialize still needs one
// Update before anything is available.
SimulatedAdConfig Instant() {
    SimulatedAdConfig c;
    c.initDelaySeconds = 0.0f;
    return c;
}

TEST(SimulatedAdServiceTest, InitialisesAfterTheDelayFromUpdateOnly) {
    SimulatedAdService ads;  // one second by default
    int calls = 0;
    ads.Initialize([&] { ++calls; });
    EXPECT_FALSE(ads.IsRewardedAvailable());
    RunFor(ads, 0.95f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ads.IsInitialized());
    RunFor(ads, 0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ads.IsInterstitialReady());
    EXPECT_TRUE(ads.IsRewardedAvailable());

    // Asking again after initialisation is allowed and gets its own callback, but again from
    // Update, so the caller is not re-entered.
    ads.Initialize([&] { ++calls; });
    EXPECT_EQ(calls, 1) << "never from inside Initialize";
    ads.Update(0.0f);
    EXPECT_EQ(calls, 2);
}

TEST(SimulatedAdServiceTest, RewardedVideoPlaysItsTimeThenReportsAndReloads) {
    SimulatedAdConfig config = Instant();
    config.rewardedPlaySeconds = 5.0f;
    config.reloadSeconds = 0.5f;
    SimulatedAdService ads(config);
    ads.Initialize(nullptr);
    ads.Update(kFrame);

    std::vector<RewardedResult> results;
    ads.ShowRewarded([&](RewardedResult r) { results.push_back(r); });
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_FALSE(ads.IsRewardedAvailable());
    EXPECT_EQ(ads.rewardedShown(), 1);
    RunFor(ads, 4.9f);
    EXPECT_TRUE(results.empty());
    // 5.0 minus 4.9 leaves 0.1. The tolerance of two frames covers the overshoot and rounding of
    // RunFor.
    EXPECT_NEAR(ads.RemainingSeconds(), 0.1f, 2 * kFrame);
    RunFor(ads, 0.2f);
    EXPECT_EQ(results, std::vector{RewardedResult::Finished});
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_FALSE(ads.IsRewardedAvailable()) << "the next video is still loading";
    // The video ended partway through the previous run, so part of the 0.5 second reload has
    // passed and 0.55 is surely enough.
    RunFor(ads, 0.55f);
    EXPECT_TRUE(ads.IsRewardedAvailable());
}

TEST(SimulatedAdServiceTest, UnavailableVideoFailsAtTheNextUpdate) {
    SimulatedAdService ads(Instant());  // not initialised, so nothing is available
    std::vector<RewardedResult> results;
    // The request is not dropped: the handler still gets its answer, later and as Failed, and the
    // video is not counted as shown.
    ads.ShowRewarded([&](RewardedResult r) { results.push_back(r); });
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(ads.rewardedShown(), 0);
    ads.Update(kFrame);
    EXPECT_EQ(results, std::vector{RewardedResult::Failed});
}

TEST(SimulatedAdServiceTest, OverlayButtonsEndTheVideoWithTheirResult) {
    SimulatedAdService ads(Instant());
    ads.Initialize(nullptr);
    ads.Update(kFrame);
    std::vector<RewardedResult> results;
    auto record = [&](RewardedResult r) { results.push_back(r); };
    ads.ShowRewarded(record);
    // Only decides the result; the handler hears of it at the next Update.
    ads.SkipCurrent();
    EXPECT_TRUE(results.empty());
    ads.Update(kFrame);
    // Leaves time for the reload. Without it the second request would find no video and report
    // Failed, not Finished.
    RunFor(ads, 1.0f);
    ads.ShowRewarded(record);
    ads.FinishCurrent();
    ads.Update(kFrame);
    EXPECT_EQ(results, (std::vector{RewardedResult::Skipped, RewardedResult::Finished}));
}

TEST(SimulatedAdServiceTest, AResultHandlerMayAskForTheNextVideo) {
    SimulatedAdConfig config = Instant();
    config.rewardedPlaySeconds = 0.0f;
    SimulatedAdService ads(config);
    ads.Initialize(nullptr);
    ads.Update(kFrame);
    std::vector<RewardedResult> results;
    // A std::function held by name, because the handler passes itself on. It is captured by
    // reference, so it must outlive the updates that call it.
    std::function<void(RewardedResult)> chain = [&](RewardedResult r) {
        results.push_back(r);
        if (results.size() < 3) ads.ShowRewarded(chain);  // still reloading: Failed
    };
    ads.ShowRewarded(chain);
    // The handler asks again after the first and second results but not after the third. The first
    // video plays for no time and finishes; both later requests come while the next one loads and
    // fail. The extra update gives a wrong fourth result the chance to appear.
    for (int i = 0; i < 4; ++i) ads.Update(kFrame);
    EXPECT_EQ(results, (std::vector{RewardedResult::Finished, RewardedResult::Failed,
                                    RewardedResult::Failed}));
}

TEST(SimulatedAdServiceTest, InterstitialPlaysThenReloads) {
    SimulatedAdService ads(Instant());
    ads.Initialize(nullptr);
    ads.Update(kFrame);
    ads.ShowInterstitial();
    EXPECT_EQ(ads.showing(), SimulatedAdKind::Interstitial);
    ads.ShowInterstitial();  // ignored while one plays
    EXPECT_EQ(ads.interstitialsShown(), 1);
    // This wait and the next rely on the default play and reload times, so changing those defaults
    // means changing these numbers.
    RunFor(ads, 3.1f);
    EXPECT_FALSE(ads.IsShowing());
    RunFor(ads, 0.6f);
    EXPECT_TRUE(ads.IsInterstitialReady());
}

// With no play or reload time every video ends at the next Update, so results can be tallied.
std::array<int, 3> Tally(std::uint32_t seed, int shows) {
    SimulatedAdConfig config = Instant();
    config.rewardedPlaySeconds = 0.0f;
    config.reloadSeconds = 0.0f;
    config.rewardedFailureRate = 0.2f;
    config.rewardedSkipRate = 0.3f;
    config.seed = seed;
    SimulatedAdService ads(config);
    ads.Initialize(nullptr);
    ads.Update(kFrame);
    std::array<int, 3> counts{};
    for (int i = 0; i < shows; ++i) {
        // The enum value is used as the index, so the three results must keep the values 0 to 2.
        ads.ShowRewarded([&](RewardedResult r) { ++counts[static_cast<int>(r)]; });
        // Two updates per round leave room to deliver the result and to finish the reload before
        // the next request. A request made too early would count as Failed and distort the tally.
        ads.Update(kFrame);
        ads.Update(kFrame);
    }
    return counts;
}

TEST(SimulatedAdServiceTest, ResultsFollowTheRatesAndTheSeed) {
    const auto counts = Tally(7, 4000);
    EXPECT_EQ(counts[0] + counts[1] + counts[2], 4000);
    EXPECT_NEAR(counts[int(RewardedResult::Finished)], 2000, 150);
    // The skip rate is a share of all shows: 0.3 of 4000 is 1200. Applied only to the 3200 that do
    // not fail, it would give 960 and miss the tolerance.
    EXPECT_NEAR(counts[int(RewardedResult::Skipped)], 1200, 120);
    EXPECT_NEAR(counts[int(RewardedResult::Failed)], 800, 100);
    EXPECT_EQ(Tally(7, 300), Tally(7, 300));
    EXPECT_NE(Tally(7, 300), Tally(8, 300));
}

TEST(SimulatedAdServiceTest, FirstFillFollowsTheFillRate) {
    for (const float rate : {0.0f, 0.25f, 1.0f}) {
        int filled = 0;
        // Each seed contributes one first fill, so a rate of 0.25 should give about 250 of 1000.
        for (std::uint32_t seed = 0; seed < 1000; ++seed) {
            SimulatedAdConfig config = Instant();
            config.rewardedFillRate = rate;
            config.seed = seed;
            SimulatedAdService ads(config);
            ads.Initialize(nullptr);
            ads.Update(kFrame);
            filled += ads.IsRewardedAvailable();
        }
        EXPECT_NEAR(filled, rate * 1000, 50) << rate;
    }
}

TEST(SimulatedAdServiceTest, NoFillRetriesUntilAnAdvertComes) {
    SimulatedAdConfig config = Instant();
    config.rewardedFillRate = 0.3f;
    config.noFillRetrySeconds = 1.0f;
    SimulatedAdService ads(config);
    ads.Initialize(nullptr);
    float waited = 0.0f;
    // The limit on simulated time keeps a service that never retries from hanging the test. With a
    // 0.3 chance each second, going 120 seconds without an advert is practically impossible.
    while (!ads.IsRewardedAvailable() && waited < 120.0f) {
        ads.Update(kFrame);
        waited += kFrame;
    }
    EXPECT_TRUE(ads.IsRewardedAvailable());
}

TEST(SimulatedAdServiceTest, ConfigFromRemoteOverridesAndClamps) {
    MemoryRemoteConfig remote;
    remote.Set("sim_ad_init_delay", 0.25);
    remote.Set("sim_ad_rewarded_fill", 1.5);
    remote.Set("sim_ad_failure_rate", -1.0);
    remote.Set("sim_ad_rewarded_seconds", 2);
    SimulatedAdConfig defaults;
    // Set to a value the remote config does not mention, to show that keys left out keep the
    // caller's default. The rates outside the range above are clamped: 1.5 becomes 1 and -1
    // becomes 0.
    defaults.interstitialFillRate = 0.5f;
    const SimulatedAdConfig c = AdConfigFromRemote(remote, defaults);
    EXPECT_FLOAT_EQ(c.initDelaySeconds, 0.25f);
    EXPECT_FLOAT_EQ(c.rewardedFillRate, 1.0f);
    EXPECT_FLOAT_EQ(c.rewardedFailureRate, 0.0f);
    EXPECT_FLOAT_EQ(c.rewardedPlaySeconds, 2.0f);
    EXPECT_FLOAT_EQ(c.interstitialFillRate, 0.5f);
}

}  // namespace
}  // namespace fw::platform
