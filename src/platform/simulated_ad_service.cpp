// Timers, fill rolls and result delivery of the simulated advert service.
#include "platform/simulated_ad_service.h"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace fw::platform {
namespace {

// Keeps ad rolls apart from the game's own generator when both get the same seed.
constexpr std::uint32_t kAdRandomStream = 0xAD;

float Rate(float r) {
    return std::clamp(r, 0.0f, 1.0f);
}
float Seconds(float s) {
    return std::max(s, 0.0f);
}

}  // namespace

// `c` arrives holding the defaults, so each field serves as the fallback for its own key. The seed
// has no key and passes through as the caller set it.
SimulatedAdConfig AdConfigFromRemote(const RemoteConfig& remote, SimulatedAdConfig c) {
    c.initDelaySeconds = Seconds(remote.GetFloat("sim_ad_init_delay", c.initDelaySeconds));
    c.interstitialFillRate =
        Rate(remote.GetFloat("sim_ad_interstitial_fill", c.interstitialFillRate));
    c.rewardedFillRate = Rate(remote.GetFloat("sim_ad_rewarded_fill", c.rewardedFillRate));
    c.interstitialPlaySeconds =
        Seconds(remote.GetFloat("sim_ad_interstitial_seconds", c.interstitialPlaySeconds));
    c.rewardedPlaySeconds =
        Seconds(remote.GetFloat("sim_ad_rewarded_seconds", c.rewardedPlaySeconds));
    c.rewardedFailureRate = Rate(remote.GetFloat("sim_ad_failure_rate", c.rewardedFailureRate));
    c.rewardedSkipRate = Rate(remote.GetFloat("sim_ad_skip_rate", c.rewardedSkipRate));
    c.reloadSeconds = Seconds(remote.GetFloat("sim_ad_reload_seconds", c.reloadSeconds));
    c.noFillRetrySeconds =
        Seconds(remote.GetFloat("sim_ad_no_fill_retry_seconds", c.noFillRetrySeconds));
    return c;
}

// Both slots start neither ready nor loading, so no advert can be shown until Initialize has been
// called and Update has run its delay down.
SimulatedAdService::SimulatedAdService(SimulatedAdConfig config)
    : config_(config), random_(config.seed, kAdRandomStream) {
    interstitial_.fillRate = Rate(config_.interstitialFillRate);
    rewarded_.fillRate = Rate(config_.rewardedFillRate);
    pending_.reserve(4);
    delivering_.reserve(4);
}

void SimulatedAdService::Initialize(InitializedHandler onInitialized) {
    if (initialized_) {
        // Queued rather than called here, so the handler never runs inside the caller's own call
        // to Initialize.
        if (onInitialized) pending_.push_back(std::move(onInitialized));
        return;
    }
    initHandler_ = std::move(onInitialized);
    // A repeated call while the delay is running swaps the handler but does not restart the
    // countdown.
    if (!initPending_) {
        initPending_ = true;
        initRemaining_ = Seconds(config_.initDelaySeconds);
    }
}

void SimulatedAdService::ShowInterstitial() {
    if (IsShowing() || !interstitial_.ready) {
        spdlog::warn("ads: interstitial requested but none is ready");
        return;
    }
    // Loading stays off while the advert plays; EndShow starts the reload.
    interstitial_.ready = false;
    ++interstitialsShown_;
    showing_ = SimulatedAdKind::Interstitial;
    remainingSeconds_ = Seconds(config_.interstitialPlaySeconds);
    spdlog::info("ads: showing an interstitial for {} s", remainingSeconds_);
}

void SimulatedAdService::ShowRewarded(RewardedHandler onResult) {
    if (IsShowing() || !rewarded_.ready) {
        spdlog::warn("ads: rewarded video requested but none is available");
        if (onResult) pending_.push_back([h = std::move(onResult)] { h(RewardedResult::Failed); });
        return;
    }
    rewarded_.ready = false;
    ++rewardedShown_;
    showing_ = SimulatedAdKind::Rewarded;
    remainingSeconds_ = Seconds(config_.rewardedPlaySeconds);
    rewardedHandler_ = std::move(onResult);
    // One roll decides between all three results, and it is taken even if the overlay later ends
    // the video early, so the random sequence does not depend on that. With failure 0.1 and skip
    // 0.2, a roll of 0.05 fails, 0.25 skips and 0.5 finishes. When the rates add up to more than
    // 1, failure keeps its full share and skip gets what is left.
    const double roll = random_.NextUnit();
    const double failure = Rate(config_.rewardedFailureRate);
    drawnResult_ = roll < failure                                    ? RewardedResult::Failed
                   : roll < failure + Rate(config_.rewardedSkipRate) ? RewardedResult::Skipped
                                                                     : RewardedResult::Finished;
    spdlog::info("ads: showing a rewarded video for {} s", remainingSeconds_);
}

// Overrides the drawn result, even a drawn Failed. The handler still waits for the Deliver of the
// next Update.
void SimulatedAdService::SkipCurrent() {
    if (IsShowing()) EndShow(RewardedResult::Skipped);
}

void SimulatedAdService::FinishCurrent() {
    if (IsShowing()) EndShow(RewardedResult::Finished);
}

// Loads advance before the show timer, so a reload started by EndShow here is not charged with
// this frame's time. Deliver comes last, so results produced in this frame go out in it.
void SimulatedAdService::Update(float realDeltaSeconds) {
    const float dt = realDeltaSeconds > 0.0f ? realDeltaSeconds : 0.0f;  // also drops NaN
    if (initPending_) {
        initRemaining_ -= dt;
        // A zero delay completes at the first Update, even one with no elapsed time.
        if (initRemaining_ <= 0.0) {
            initPending_ = false;
            initialized_ = true;
            // The first adverts load during initialisation.
            TryFill(interstitial_);
            TryFill(rewarded_);
            if (initHandler_) pending_.push_back(std::move(initHandler_));
            initHandler_ = nullptr;
        }
    } else if (initialized_) {
        AdvanceLoad(interstitial_, dt);
        AdvanceLoad(rewarded_, dt);
    }
    if (IsShowing()) {
        remainingSeconds_ -= dt;
        if (remainingSeconds_ <= 0.0) EndShow(drawnResult_);
    }
    Deliver();
}

// Makes at most one attempt per call and drops the overshoot: with a 5 s retry, a 12 s frame rolls
// once, and a miss waits a full 5 s again.
void SimulatedAdService::AdvanceLoad(Slot& slot, double dt) {
    if (!slot.loading) return;
    slot.loadRemaining -= dt;
    if (slot.loadRemaining <= 0.0) TryFill(slot);
}

void SimulatedAdService::TryFill(Slot& slot) {
    // The comparison is strict, so a rate of 0 rejects even a roll of 0. At a rate of 0.25, a roll
    // of 0.1 fills the slot and 0.6 starts the retry wait.
    slot.ready = random_.NextUnit() < slot.fillRate;
    slot.loading = !slot.ready;
    slot.loadRemaining = Seconds(config_.noFillRetrySeconds);
}

void SimulatedAdService::EndShow(RewardedResult result) {
    // Chosen before `showing_` is reset below, since that field alone tells which slot was
    // playing.
    Slot& slot = showing_ == SimulatedAdKind::Rewarded ? rewarded_ : interstitial_;
    if (showing_ == SimulatedAdKind::Rewarded && rewardedHandler_) {
        pending_.push_back([h = std::move(rewardedHandler_), result] { h(result); });
    }
    rewardedHandler_ = nullptr;
    showing_ = SimulatedAdKind::None;
    remainingSeconds_ = 0.0;
    slot.loading = true;
    slot.loadRemaining = Seconds(config_.reloadSeconds);
}

void SimulatedAdService::Deliver() {
    if (pending_.empty()) return;
    // A callback that queues another adds to the now empty `pending_`, not to the list being
    // walked, and the new one runs at the next Update. Callbacks must not call Update themselves,
    // as a nested Deliver could swap the list under this loop.
    pending_.swap(delivering_);
    for (auto& callback : delivering_) callback();
    delivering_.clear();
}

}  // namespace fw::platform
