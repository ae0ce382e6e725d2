// Advert controller: remote timings, the interstitial cycle, rewarded videos and their events,
// boost offers, the rate-us prompt and the free sub-machine upgrade mark.
#include "ads/ad_manager_script.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "core/game_manager.h"
#include "core/remote_values.h"
#include "production/production_station_script.h"

namespace fw {
namespace {

// Gives a sub-machine button its normal face (child 0) or its video face (child 1).
void ShowVideoFace(Button& bt, bool video) {
    GameObject& o = bt.gameObject();
    SetActive(o.child(0), !video);
    SetActive(o.child(1), video);
}

// With no UIManager nothing counts as blocked, so the prompts that ask here go ahead instead of
// retrying for ever.
bool PopupBlocked() {
    const UIManager* ui = UIManager::Instance;
    return ui != nullptr && ui->blockPopup;
}

}  // namespace

// ---------------------------------------------------------------- creation and start

void AdManagerScript::Awake() {
    if (Instance != nullptr) return;
    Instance = this;

    const platform::RemoteConfig* rc = runtime().services().remote;
    firstInterSec = remote::Get(rc, remote::kFirstInterSec);
    interSec = remote::Get(rc, remote::kInterSec);
    upgRwSec = remote::Get(rc, remote::kUpgRwSec);
    upgRwIncomePopup = remote::Get(rc, remote::kUpgRwIncomePopup);
    upgRwSpeedPopup = remote::Get(rc, remote::kUpgRwSpeedPopup);
    resetDelayInter = remote::Get(rc, remote::kResetDelayInter);

    if (platform::AdService* ads = runtime().services().ads) {
        ads->Initialize([asker = id()] {
            if (Instance != nullptr && Instance->id() == asker) Instance->OnSdkInit();
        });
    }
}

void AdManagerScript::OnDestroy() {
    // Only the registered controller clears the pointer; destroying a second, inert one must not
    // unregister the live one.
    if (Instance == this) Instance = nullptr;
}

void AdManagerScript::Start() {
    StartStep();
}

// The result is limited to 60..3000 s: 180 gives 150, 75 gives 45 and is raised to 60, and 4000
// gives 3970 and is cut to 3000. Converting to float before subtracting keeps an extreme setting
// from overflowing int.
float AdManagerScript::RateUsDelay(int firstInterSeconds) {
    const float x = static_cast<float>(firstInterSeconds) - 30.0f;
    return x < 60.0f ? 60.0f : std::min(x, 3000.0f);
}

void AdManagerScript::StartStep() {
    if (Instance != this) return;
    // Both objects must exist before the steps below run. A pass that stops here has started no
    // other timer, so retrying cannot start the prompt or the upgrade mark twice.
    if (UIManager::Instance == nullptr || GameScript::Instance == nullptr) {
        // The start order of a scene is not fixed; try again a few frames later.
        Invoke("Start", 3.0f * runtime().time().deltaTime, [this] { StartStep(); });
        return;
    }
    platform::PreferenceStore* prefs = runtime().services().prefs;
    // Without a preference store the prompt is not scheduled, as there would be nowhere to record
    // that it was shown.
    if (prefs != nullptr && prefs->GetInt(keys::kRate, 0) == 0) {
        Invoke("ShowRateUs", RateUsDelay(firstInterSec), [this] { ShowRateUs(); });
    }
    SetRwBtsVisible();
    // As with the other delays tested this way, a value below 1 means the timer is not started;
    // the upgrade mark does not wait for the advert service.
    if (upgRwSec >= 1) {
        Invoke("ShowUpgradeRwBt", static_cast<float>(upgRwSec), [this] { ShowUpgradeRwBt(); });
    }
}

void AdManagerScript::OnSdkInit() {
    // One initialisation per controller, even if a service repeats its notification.
    if (Instance != this || sdkInitDone_) return;
    // Set before any service call, so a notification repeated from inside ShowBanner is ignored.
    // The rewarded-video callback also requires this flag.
    sdkInitDone_ = true;
    if (platform::AdService* ads = runtime().services().ads) ads->ShowBanner();
    if (firstInterSec >= 1) {
        Invoke("ShowInterstitial", static_cast<float>(firstInterSec),
               [this] { ShowInterstitial(); });
    }
    if (upgRwIncomePopup >= 1) {
        Invoke("ShowUpgIncomePopup", static_cast<float>(upgRwIncomePopup),
               [this] { ShowUpgIncomePopup(); });
    }
    if (upgRwSpeedPopup >= 1) {
        Invoke("ShowUpgSpeedPopup", static_cast<float>(upgRwSpeedPopup),
               [this] { ShowUpgSpeedPopup(); });
    }
    // The offline offer needs a rewarded video for its doubled claim.
    if (GameScript* gs = GameScript::Instance) gs->CheckOfflineIncome();
}

// ---------------------------------------------------------------- interstitials

void AdManagerScript::ShowInterstitial() {
    platform::AdService* ads = runtime().services().ads;
    UIManager* ui = UIManager::Instance;
    // While no advert is ready or a popup is open, this polls every 3 s: a break due at 180 s but
    // blocked is tried again at 183 s, then 186 s. Once it can run, the notice goes up and
    // ShowInterstitial2 finishes the break a second later.
    if (ads != nullptr && ads->IsInterstitialReady() && !PopupBlocked()) {
        if (ui != nullptr) SetActive(ui->adBreakPanel, true);
        Invoke("ShowInterstitial2", 1.0f, [this] { ShowInterstitial2(); });
        return;
    }
    Invoke("ShowInterstitial", 3.0f, [this] { ShowInterstitial(); });
}

void AdManagerScript::ShowInterstitial2() {
    if (UIManager* ui = UIManager::Instance) SetActive(ui->adBreakPanel, false);
    // A small thank-you for sitting through the break, paid even if no advert comes.
    if (GameManager* wallet = GameManager::Instance) wallet->addCoin(5.0f, nullptr);
    // Records that a break took place, with or without an advert; RewardedAdResultCallback picks
    // its next delay from it.
    firstInterShowed = true;
    platform::AdService* ads = runtime().services().ads;
    // Readiness is asked again because it may have changed during the one-second notice.
    if (ads != nullptr && ads->IsInterstitialReady()) ads->ShowInterstitial();
    // The next delay counts from this call, whether or not an advert was shown. A value below 1
    // schedules no further break here.
    if (interSec >= 1) {
        Invoke("ShowInterstitial", static_cast<float>(interSec), [this] { ShowInterstitial(); });
    }
}

// ---------------------------------------------------------------- rewarded videos

void AdManagerScript::SendEvent(std::string_view name) {
    // RewardEventName returns an empty name for a kind without an event, and it is dropped here so
    // callers can pass the result straight in.
    if (name.empty()) return;
    platform::Analytics* analytics = runtime().services().analytics;
    const GameScript* gs = GameScript::Instance;
    if (analytics != nullptr) analytics->Event(name, gs != nullptr ? gs->level : 0);
}

// Reads activeRwType and rwFromPopup, so ShowRewarded must store both first. An income boost
// started from its popup gives "rw_money_multiplier_popup_clicked", and
// "rw_money_multiplier_clicked" otherwise.
std::string AdManagerScript::RewardEventName(std::string_view outcome) const {
    switch (activeRwType) {
        case kRwIncomeBoost:
            return fmt::format("rw_money_multiplier{}_{}", rwFromPopup ? "_popup" : "", outcome);
        case kRwSpeedBoost:
            return fmt::format("rw_speed_multiplier{}_{}", rwFromPopup ? "_popup" : "", outcome);
        case kRwFreeSubMachine:
            // The station button sets the station just before it asks for the video.
            if (upgRewardStation == nullptr) return {};
            return fmt::format("rw_upg_station{}_{}_line{}_{}", upgRewardStation->machineTypeIdx,
                               upgRewardStation->stationName, upgRewardLine, outcome);
        case kRwOfflineIncome2x:
            return fmt::format("rw_offline_income2x_{}", outcome);
        case kRwFreeIngameUpgrade:
            return fmt::format("rw_ingame_upgrade_{}", outcome);
        default:
            return {};
    }
}

void AdManagerScript::ShowRewarded(int rwType, bool fromPopup) {
    platform::AdService* ads = runtime().services().ads;
    if (ads == nullptr || !ads->IsRewardedAvailable()) {
        ShowAdNotReady();
        // A free face that cannot play its video would block the paid purchase under it: the
        // tapped button gets its price back, and an offer comes again shortly.
        if (rwType == kRwFreeSubMachine) HideUpgradeRwBt();
        return;
    }
    if (resetDelayInter) CancelInvoke("ShowInterstitial");
    activeRwType = rwType;
    rwFromPopup = fromPopup;
    SendEvent(RewardEventName("clicked"));
    // Only the controller that asked handles the result; a result arriving after its scene has
    // ended is dropped.
    ads->ShowRewarded([asker = id()](platform::RewardedResult result) {
        AdManagerScript* self = Instance;
        if (self != nullptr && self->id() == asker && self->sdkInitDone_)
            self->RewardedAdResultCallback(result);
    });
}

void AdManagerScript::ShowAdNotReady() {
    spdlog::info("AD NOT READY");
    if (UIManager* ui = UIManager::Instance) ui->showComboText("Ad not ready!", 2);
    SendEvent("ad_not_ready");
}

void AdManagerScript::RewardedAdResultCallback(platform::RewardedResult result) {
    if (result == platform::RewardedResult::Finished) {
        // Before the grant: a boost being granted keeps its button until the next refresh.
        SetRwBtsVisible();
        SendEvent(RewardEventName("claimed"));
        if (GameScript* gs = GameScript::Instance) gs->ActivateBoost(activeRwType);
    }
    // Runs for every result, not just a finished video, because ShowRewarded cancelled the timer
    // before the outcome was known.
    if (resetDelayInter) {
        // After the first break the wait is the long first delay again, not the usual one.
        const int delay = firstInterShowed ? firstInterSec : interSec;
        Invoke("ShowInterstitial", static_cast<float>(delay), [this] { ShowInterstitial(); });
    }
}

void AdManagerScript::SetRwBtsVisible() {
    UIManager* ui = UIManager::Instance;
    if (ui == nullptr) return;
    platform::PreferenceStore* prefs = runtime().services().prefs;
    // A missing store counts as not revealed, which hides every button.
    const bool revealed = prefs != nullptr && prefs->GetInt(keys::kShowRwBt, 0) != 0;
    const GameScript* gs = GameScript::Instance;
    for (size_t i = 0; i < ui->rwButtons.size(); ++i) {
        // The button index is also the boost index; a button beyond the end of activeBoost is
        // treated as not running.
        const bool running = gs != nullptr && i < gs->activeBoost.size() && gs->activeBoost[i];
        SetActive(ui->rwButtons[i], revealed && !running);
    }
}

// ---------------------------------------------------------------- prompts and offers

void AdManagerScript::ShowRateUs() {
    UIManager* ui = UIManager::Instance;
    // Tested before the key is saved, so a prompt held back by another popup is not used up; it
    // tries again every 10 s.
    if (PopupBlocked()) {
        Invoke("ShowRateUs", 10.0f, [this] { ShowRateUs(); });
        return;
    }
    // Saved before the panel shows, so the prompt comes once per installation.
    if (platform::PreferenceStore* prefs = runtime().services().prefs)
        prefs->SetInt(keys::kRate, 1);
    if (ui != nullptr) {
        SetActive(ui->rateUsPanel, true);
        // Takes the popup lock, which makes interstitials and boost offers keep retrying until it
        // is released.
        ui->blockPopup = true;
    }
}

void AdManagerScript::ShowUpgIncomePopup() {
    ShowBoostPopup(GameScript::kIncomeBoost);
}

void AdManagerScript::ShowUpgSpeedPopup() {
    ShowBoostPopup(GameScript::kSpeedBoost);
}

void AdManagerScript::ShowBoostPopup(int boost) {
    platform::AdService* ads = runtime().services().ads;
    const GameScript* gs = GameScript::Instance;
    UIManager* ui = UIManager::Instance;
    // The index is not range-checked here, so callers must pass a valid boost; both wrappers pass
    // a GameScript constant.
    const bool running = gs != nullptr && gs->activeBoost[static_cast<size_t>(boost)];
    // All conditions must hold at the same moment, otherwise the offer is retried every 5 s. A
    // running boost therefore postpones its offer, and once the popup opens nothing here schedules
    // it again.
    if (ads != nullptr && ads->IsRewardedAvailable() && !running && ui != nullptr &&
        !ui->blockPopup) {
        ui->ShowPopup(boost);
        return;
    }
    if (boost == GameScript::kIncomeBoost) {
        Invoke("ShowUpgIncomePopup", 5.0f, [this] { ShowUpgIncomePopup(); });
    } else {
        Invoke("ShowUpgSpeedPopup", 5.0f, [this] { ShowUpgSpeedPopup(); });
    }
}

// ---------------------------------------------------------------- free sub-machine upgrade

namespace {

// Every buy button is named "Buy"; the names above it say which purchase it is.
std::string PurchasePath(const GameObject& button) {
    constexpr int kLevels = 4;
    const GameObject* parts[kLevels] = {};
    int n = 0;
    for (const GameObject* p = button.parent(); p != nullptr && n < kLevels; p = p->parent())
        parts[n++] = p;
    std::string path;
    for (int i = n - 1; i >= 0; --i) {
        if (!path.empty()) path += '/';
        path += parts[i]->name;
    }
    return path;
}

}  // namespace

void AdManagerScript::ShowUpgradeRwBt() {
    if (upgRewardedBt != nullptr) {
        ShowVideoFace(*upgRewardedBt, false);
        upgRewardedBt = nullptr;
    }
    GameScript* gs = GameScript::Instance;
    Button* b = gs != nullptr ? gs->FindSuitableUpgBt() : nullptr;
    if (b == nullptr) {
        spdlog::info("NOT FOUND BT upgrade rw");
        return;
    }
    upgRewardedBt = b;
    ShowVideoFace(*b, true);
    spdlog::info("FOUND BT{} ({})", b->gameObject().name, PurchasePath(b->gameObject()));
}

void AdManagerScript::HideUpgradeRwBt() {
    if (upgRewardedBt != nullptr) {
        ShowVideoFace(*upgRewardedBt, false);
        upgRewardedBt = nullptr;
    }
    // The mark is gone at once but a new one is chosen only after 3 s, whatever upgRwSec says.
    Invoke("ShowUpgradeRwBt", 3.0f, [this] { ShowUpgradeRwBt(); });
}

}  // namespace fw
