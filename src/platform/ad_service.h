// Advert mediation: initialisation, interstitials, rewarded videos and the banner.
#pragma once

#include <functional>

namespace fw::platform {

enum class RewardedResult { Finished, Skipped, Failed };

class AdService {
public:
    using InitializedHandler = std::function<void()>;
    using RewardedHandler = std::function<void(RewardedResult)>;

    virtual ~AdService() = default;

    // The handler runs on the main thread (from Update) once the service is ready.
    virtual void Initialize(InitializedHandler onInitialized) = 0;
    virtual bool IsInitialized() const = 0;

    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual bool IsRewardedAvailable() const = 0;
    // The handler receives the result on the main thread when the video ends.
    virtual void ShowRewarded(RewardedHandler onResult) = 0;

    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;

    // Advances the service by real time; callbacks are delivered from here.
    virtual void Update(float realDeltaSeconds) = 0;
};

}  // namespace fw::platform
