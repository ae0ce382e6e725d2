// A stand-in for advert mediation: adverts that "play" for a set time, with configurable
// initialisation delay, fill rates and results, deterministic for a seed. The desktop draws
// the playing advert as an overlay with a countdown and a close button.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ad_service.h"
#include "platform/device_services.h"
#include "platform/remote_config.h"

namespace fw::platform {

struct SimulatedAdConfig {
    float initDelaySeconds = 1.0f;
    float interstitialFillRate = 1.0f;  // chance that a load attempt yields an advert
    float rewardedFillRate = 1.0f;
    float interstitialPlaySeconds = 3.0f;
    float rewardedPlaySeconds = 5.0f;
    float rewardedFailureRate = 0.0f;  // chance that a shown video ends Failed
    float rewardedSkipRate = 0.0f;     // chance that it ends Skipped (checked after failure)
    float reloadSeconds = 0.5f;        // loading the next advert after one was shown
    float noFillRetrySeconds = 5.0f;   // waiting after a load attempt without fill
    std::uint32_t seed = 1;
};

// Reads the simulation's tuning from the remote file, each key overriding `defaults`:
//   sim_ad_init_delay (float s), sim_ad_interstitial_fill, sim_ad_rewarded_fill (0..1),
//   sim_ad_interstitial_seconds, sim_ad_rewarded_seconds (float s),
//   sim_ad_failure_rate, sim_ad_skip_rate (0..1), sim_ad_reload_seconds,
//   sim_ad_no_fill_retry_seconds (float s). Rates are clamped to 0..1, times to >= 0.
SimulatedAdConfig AdConfigFromRemote(const RemoteConfig& remote, SimulatedAdConfig defaults = {});

enum class SimulatedAdKind { None, Interstitial, Rewarded };

class SimulatedAdService final : public AdService {
public:
    explicit SimulatedAdService(SimulatedAdConfig config = {});

    // Called again after initialisation, the handler runs at the next Update. Called while
    // initialisation is pending, it replaces the earlier handler (whose owner may be gone).
    void Initialize(InitializedHandler onInitialized) override;
    bool IsInitialized() const override { return initialized_; }
    bool IsInterstitialReady() const override { return interstitial_.ready; }
    // Without a ready advert, or while one plays, it logs a warning and does nothing.
    void ShowInterstitial() override;
    bool IsRewardedAvailable() const override { return rewarded_.ready; }
    // Without an available video, or while one plays, the handler gets Failed at the next
    // Update. The result is drawn when the video starts and delivered when it ends.
    void ShowRewarded(RewardedHandler onResult) override;
    void ShowBanner() override { bannerVisible_ = true; }
    void HideBanner() override { bannerVisible_ = false; }
    void Update(float realDeltaSeconds) override;

    // For the overlay's close button: ends the advert now; a rewarded video counts as Skipped.
    void SkipCurrent();
    // Ends the advert now as if watched to the end: a rewarded video counts as Finished.
    void FinishCurrent();

    SimulatedAdKind showing() const { return showing_; }
    bool IsShowing() const { return showing_ != SimulatedAdKind::None; }
    float RemainingSeconds() const {
        return IsShowing() ? static_cast<float>(remainingSeconds_) : 0.0f;
    }
    bool bannerVisible() const { return bannerVisible_; }
    int interstitialsShown() const { return interstitialsShown_; }
    int rewardedShown() const { return rewardedShown_; }
    const SimulatedAdConfig& config() const { return config_; }

private:
    struct Slot {
        float fillRate = 1.0f;
        bool ready = false;
        bool loading = false;
        double loadRemaining = 0.0;  // timers in double: frames of any length add up alike
    };
    void AdvanceLoad(Slot& slot, double dt);
    void TryFill(Slot& slot);
    void EndShow(RewardedResult result);
    void Deliver();

    SimulatedAdConfig config_;
    SeededRandom random_;
    InitializedHandler initHandler_;
    bool initPending_ = false;
    bool initialized_ = false;
    double initRemaining_ = 0.0;
    Slot interstitial_;
    Slot rewarded_;
    SimulatedAdKind showing_ = SimulatedAdKind::None;
    double remainingSeconds_ = 0.0;
    RewardedHandler rewardedHandler_;
    RewardedResult drawnResult_ = RewardedResult::Finished;
    bool bannerVisible_ = false;
    int interstitialsShown_ = 0;
    int rewardedShown_ = 0;
    // Callbacks wait here until Update; two lists so a callback may queue another.
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> delivering_;
};

}  // namespace fw::platform
