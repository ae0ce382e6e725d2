// The advert controller of a factory scene: interstitials on a timer behind a one-second ad-break
// notice, rewarded videos for the five rewards, the two boost offer popups, the free sub-machine
// upgrade mark and the one-time rate-us prompt, with their analytics events.
//
// Scene contract (UIManager elements it drives):
//   adBreakPanel          shown for the second before an interstitial
//   rateUsPanel           shown once per installation; its own buttons release the popup lock
//   rwButtons[b]          heads-up reward button of boost b (0 income, 1 speed), shown only once
//                         "showrwbt" is set and while boost b is not running
//   rwPopUps, rwHideBt    the boost offers, opened through UIManager::ShowPopup(b)
//   comboPanel, comboColors (at least 3)  the "Ad not ready!" banner in colour 2
// Sub-machine buttons (ProductionStationScript::SubMachine::unlockBt): child 0 is the normal face,
// child 1 the video face; the marked button shows child 1.
// Remote values: firstintersec, intersec, upgrwsec, upgrwincomepopup, upgrwspeedpopup (int s),
// resetdelayinter (bool). Saved keys: "rate", "showrwbt".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/game_script.h"
#include "core/saved_keys.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "platform/ad_service.h"
#include "ui/ui_manager.h"

namespace fw {

class ProductionStationScript;

class AdManagerScript : public Component {
public:
    // Reward kinds of ShowRewarded, as GameScript::ActivateBoost grants them.
    static constexpr int kRwIncomeBoost = 0;
    static constexpr int kRwSpeedBoost = 1;
    static constexpr int kRwFreeSubMachine = 2;
    static constexpr int kRwOfflineIncome2x = 3;
    static constexpr int kRwFreeIngameUpgrade = 4;

    static inline AdManagerScript* Instance = nullptr;

private:
    int firstInterSec = 180;
    int interSec = 120;
    int upgRwSec = 120;
    int upgRwIncomePopup = 150;
    int upgRwSpeedPopup = 250;
    bool firstInterShowed = false;

public:
    int activeRwType = 0;

private:
    bool rwFromPopup = false;

public:
    Button* upgRewardedBt = nullptr;
    ProductionStationScript* upgRewardStation = nullptr;
    int upgRewardLine = 0;

private:
    bool resetDelayInter = true;

public:
    // The first live controller wins; a second one stays inert.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The ad service is ready: banner, first timers, the offline-income check.
    void OnSdkInit();
    void ShowInterstitial();
    void ShowInterstitial2();
    // rwType: 0 income boost, 1 speed boost, 2 free sub-machine level, 3 doubled offline income,
    // 4 free in-game upgrade.
    void ShowRewarded(int rwType, bool fromPopup);
    void ShowAdNotReady();
    void RewardedAdResultCallback(platform::RewardedResult result);
    // Shows the heads-up reward button of every boost that is not running, once the player has
    // reached the station that reveals them ("showrwbt"); hides them all before that.
    void SetRwBtsVisible();
    void ShowRateUs();
    void ShowUpgIncomePopup();
    void ShowUpgSpeedPopup();
    // Unmarks the marked sub-machine button and marks the best candidate of the moment.
    void ShowUpgradeRwBt();
    void HideUpgradeRwBt();

    // Read-only views of the private state, for tools and tests.
    int firstInterSeconds() const { return firstInterSec; }
    int interSeconds() const { return interSec; }
    int upgRwSeconds() const { return upgRwSec; }
    int incomePopupSeconds() const { return upgRwIncomePopup; }
    int speedPopupSeconds() const { return upgRwSpeedPopup; }
    bool firstInterShown() const { return firstInterShowed; }
    bool fromPopup() const { return rwFromPopup; }
    bool resetsDelayInter() const { return resetDelayInter; }
    bool inert() const { return Instance != this; }
    // Delay of the rate-us prompt for a first-interstitial delay: 30 s earlier, within 60..3000.
    static float RateUsDelay(int firstInterSeconds);

private:
    void StartStep();
    void ShowBoostPopup(int boost);
    // "rw_..." event of the video last started, ending in `outcome` ("clicked", "claimed");
    // empty when the kind has none.
    std::string RewardEventName(std::string_view outcome) const;
    void SendEvent(std::string_view name);

    // Callbacks of the ad service may outlive this scene; they find their controller by its
    // component id, which a later controller never has (an address it might).
    bool sdkInitDone_ = false;
};

}  // namespace fw
