// Game controller: factors, boosts, rewards, button refresh, factory switch, cross-factory and
// offline income, and the analytics events with the level bookkeeping.
#include "core/game_script.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "core/attribution_tokens.h"
#include "core/game_manager.h"
#include "core/money_text.h"
#include "core/number_format.h"
#include "core/remote_values.h"
#include "core/restored_values.h"
#include "core/saved_keys.h"
#include "core/scene_helper_script.h"
#include "engine/game_object.h"
#include "engine/runtime.h"

namespace fw {
namespace {

// 2023-01-01 00:00:00 UTC in seconds since 1970.
constexpr double kHourOriginUtc = 1672531200.0;

// Every factory scene's advert controller hears the ad service's initialisation again, while
// "lastHour" is written only on pause, resume and quit: without this record each factory switch
// would make a new offer. One per runtime, so one per start of the app.
struct OfflineOfferRecord {
    bool checked = false;
};

// An index outside the list gives null, which SetActive ignores, so callers can chain the two
// without checks of their own.
template <class T>
T* At(const std::vector<T*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : nullptr;
}

}  // namespace

// The loop runs over trackerLevelEvents, so that list must not be longer than the token table.
GameScript::GameScript() {
    for (size_t i = 0; i < trackerLevelEvents.size(); ++i) {
        trackerLevelEvents[i] = std::string(settings::kAttributionLevelTokens[i]);
    }
}

void GameScript::Awake() {
    Instance = this;
    const platform::RemoteConfig* rc = runtime().services().remote;
    gameSpeed = remote::Get(rc, remote::kGameSpeed);
    incomeMultiply = remote::Get(rc, remote::kIncomeMultiply);
    priceMultiply = remote::Get(rc, remote::kPriceMultiply);
    rwBoostTime = static_cast<float>(remote::Get(rc, remote::kRwBoostTime));
    // The slots start out null, and the loops over the lines here skip a slot until it is filled.
    // A negative product count gives an empty list.
    productionLines.assign(static_cast<size_t>(std::max(totalProductCount, 0)), nullptr);
}

void GameScript::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameScript::Start() {
    activeBoost = {false, false};
    activeBoostCounter = {0.0, 0.0};

    platform::Services& services = runtime().services();
    if (services.prefs != nullptr)
        level = RestoredLevel(services.prefs, keys::kLineLvl, keys::kLineLvlDefault,
                              keys::kLineLvlDefault, keys::kLineLvlMax);
    if (services.analytics != nullptr) services.analytics->LevelStarted(level);

    if (scene != nullptr) scene->SetupUpgrades();
    ApplyIngameUpg();

    Invoke("UpdateButtons", 0.5f, [this] { UpdateButtons(); });

    // The tick follows the remote base speed alone; a speed of 0 or less (a broken remote value)
    // would make the timer fire every frame, so it gets no timer then.
    if (gameSpeed > 0.0f) {
        const float period = 1.0f / gameSpeed;
        InvokeRepeating("OtherSceneIncome", period, period, [this] { OtherSceneIncome(); });
    }

    if (hud != nullptr) {
        const auto& incomes = SceneHelperScript::sceneIncomes;
        hud->ShowIncome(IncomeText(incomes[0] + incomes[1] + incomes[2] + incomes[3],
                                   DeviceNumberFormat(runtime())));
        hud->ShowFactoryButtons(sceneIdx);
    }
}

void GameScript::Update() {
    // Boosts run in real time, whatever the game speed.
    const float dt = runtime().time().deltaTime;
    for (int i = 0; i < 2; ++i) {
        if (!activeBoost[i]) continue;
        activeBoostCounter[i] -= dt;
        if (hud != nullptr)
            hud->ShowBoostTime(i, static_cast<float>(activeBoostCounter[i] / rwBoostTime));
        // A frame that ends exactly where the boost does lies inside it all through, so the
        // boost ends with the next frame.
        if (activeBoostCounter[i] < 0.0) {
            activeBoost[i] = false;
            if (hud != nullptr) hud->ShowBoost(i, false);
            if (scene != nullptr) scene->ShowRewardButtons();
        }
    }
}

float GameScript::GetGameSpeed() const {
    const float factor = activeBoost[kSpeedBoost] ? kBoostFactor : 1.0f;
    return (gameSpeed * igu_gs_multiply + igu_gs_add) * factor;
}

float GameScript::GetIncomeMultiply() const {
    const float factor = activeBoost[kIncomeBoost] ? kBoostFactor : 1.0f;
    return (incomeMultiply * igu_inc_multiply + igu_inc_add) * factor;
}

void GameScript::ApplyIngameUpg() {
    // Recomputed from scratch: multiplying upgrades add their percentages (1 + s1 + s2), they
    // do not compound.
    UpgradeFactors factors;
    if (scene != nullptr) scene->AddUpgrades(factors);
    igu_gs_multiply = factors.speedMultiply;
    igu_gs_add = factors.speedAdd;
    igu_inc_multiply = factors.incomeMultiply;
    igu_inc_add = factors.incomeAdd;
}

void GameScript::ActivateBoost(int type) {
    switch (type) {
        case kIncomeBoost:
        case kSpeedBoost: {
            // A running boost restarts at its full time; boosts never stack.
            activeBoost[type] = true;
            if (hud != nullptr) hud->ShowBoost(type, true);
            activeBoostCounter[type] = rwBoostTime;
            break;
        }
        case 2:
            if (scene != nullptr) scene->GiveFreeSubMachineLevel();
            break;
        case 3:
            if (GameManager* wallet = GameManager::Instance)
                wallet->addCoin(offlineIncomeVal * 2.0f);
            break;
        case 4:
            if (scene != nullptr) scene->GiveFreeIngameUpgrade();
            break;
        default:
            break;
    }
}

void GameScript::UpdateButtons() {
    if (scene != nullptr) scene->UpdateButtons(*this);
}

// Batches nest. With two open and five requests made, the first end only lowers the count to 1;
// the second reaches 0 and refreshes once. A surplus end leaves the count at 0.
void GameScript::EndButtonBatch() {
    if (buttonBatch_ > 0) --buttonBatch_;
    if (buttonBatch_ > 0 || !buttonsDue_) return;
    // Cleared before the refresh: if the refresh opened and closed a batch itself, a flag still
    // set would start it all over again.
    buttonsDue_ = false;
    UpdateButtons();
}

// Outside a batch the refresh happens right here, before the call returns.
void GameScript::UpdateButtonsSoon() {
    if (buttonBatch_ > 0) {
        buttonsDue_ = true;
    } else {
        UpdateButtons();
    }
}

void GameScript::GoToProduct(int lineIdx) {
    ProductionLineScript* line = At(productionLines, lineIdx);
    if (line == nullptr || scene == nullptr) return;
    scene->MoveFactoryCamera(*line, camOffsetX);
}

void GameScript::ChangeFactory(bool setPrevcam) {
    // The pose goes into static fields because this object does not outlive the load. Every
    // factory but 2 hands over the fixed x instead of its own; y, z and rotation are kept.
    if (setPrevcam) {
        SceneHelperScript::prevRot = transform().rotation();
        glm::vec3 pos = transform().position();
        if (sceneIdx != 2) pos.x = kHandOverCamX;
        SceneHelperScript::prevPos = pos;
        SceneHelperScript::prevCam = true;
    }
    platform::PreferenceStore* prefs = runtime().services().prefs;
    // Without a store nothing counts as bought, so factories 1 and 2 lead back to the first one.
    auto bought = [prefs](int buildIndex) {
        return prefs != nullptr && prefs->GetInt(keys::Factory(buildIndex), 0) == 1;
    };
    // Build indices are one above scene indices, as index 0 is the start scene. With everything
    // bought the tour runs through builds 1, 2, 3, 4 and back to 1; from factory 1 without build 3
    // it returns to 1. An unknown scene index keeps -1 and loads nothing.
    int buildIndex = -1;
    switch (sceneIdx) {
        case 0:
            buildIndex = 2;
            break;
        case 1:
            buildIndex = bought(3) ? 3 : 1;
            break;
        case 2:
            buildIndex = bought(4) ? 4 : 1;
            break;
        case 3:
            buildIndex = 1;
            break;
        default:
            break;
    }
    // Last step: the load may end this component.
    if (buildIndex >= 0) runtime().LoadScene(buildIndex);
}

// --- cross-factory and offline income ---

int GameScript::HoursSinceOrigin(double utcSeconds) {
    // A clock before the origin, broken, or past what an int counts reads as a bound, never as a
    // negative or wrapped hour that would then be saved.
    const double hours = std::trunc((utcSeconds - kHourOriginUtc) / 3600.0);
    if (!(hours > 0.0)) return 0;
    if (hours >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(hours);
}

void GameScript::OtherSceneIncome() {
    GameManager* wallet = GameManager::Instance;
    if (wallet == nullptr) return;
    for (int i = 0; i < SceneHelperScript::kFactoryCount; ++i) {
        // The own factory is left out because its lines credit the wallet themselves; its record
        // would be paid on top.
        if (i != sceneIdx) wallet->addCoin(SceneHelperScript::sceneIncomes[i]);
    }
}

// `paused` is not looked at, so a call with false saves too and moves the stored hour up to now.
void GameScript::OnApplicationPause(bool paused) {
    SaveIncome();
}

void GameScript::OnApplicationQuit() {
    SaveIncome();
}

void GameScript::SaveIncome() {
    platform::Services& services = runtime().services();
    if (services.prefs == nullptr) return;
    // Only the first two factories count towards the offline offer.
    const float v = SceneHelperScript::sceneIncomes[0] + SceneHelperScript::sceneIncomes[1];
    if (v > 0.0f) services.prefs->SetFloat(keys::kLastInc, v);
    if (services.clock != nullptr) {
        // The latest hour ever seen: a clock set back must not move it back, or setting the
        // clock right again would pay a full offline offer.
        const int now = HoursSinceOrigin(services.clock->UtcNowSeconds());
        services.prefs->SetInt(keys::kLastHour,
                               std::max(now, services.prefs->GetInt(keys::kLastHour, 0)));
    }
}

void GameScript::CheckOfflineIncome() {
    bool& checked = runtime().RunState<OfflineOfferRecord>().checked;
    if (checked) return;
    platform::Services& services = runtime().services();
    if (services.ads == nullptr || !services.ads->IsRewardedAvailable()) {
        Invoke("CheckOfflineIncome", 5.0f, [this] { CheckOfflineIncome(); });
        return;
    }
    checked = true;
    if (services.prefs == nullptr || services.clock == nullptr) return;
    // Saved from the first two factories' records, each below its cap.
    const auto& caps = SceneHelperScript::sceneIncomeLimits;
    const float r = RestoredAmount(services.prefs, keys::kLastInc, 0.0f, 0.0f, caps[0] + caps[1]);
    if (r <= 0.0f) return;
    const int h0 = services.prefs->GetInt(keys::kLastHour, 0);
    if (h0 <= 0) return;
    const int h = HoursSinceOrigin(services.clock->UtcNowSeconds()) - h0;
    if (h <= 0) return;  // also a clock set back in time
    const float factor = services.random != nullptr ? services.random->Range(1.0f, 2.0f) : 1.0f;
    // The rate per second times the hours away, not the seconds: a small welcome-back gift.
    offlineIncomeVal = r * static_cast<float>(std::min(h, 5)) * factor;
    if (hud != nullptr)
        hud->ShowOfflineIncome(PriceText(offlineIncomeVal, DeviceNumberFormat(runtime())));
}

void GameScript::OfflineIncomeBtClick(bool is2x) {
    if (!is2x) {
        if (GameManager* wallet = GameManager::Instance) wallet->addCoin(offlineIncomeVal);
        return;
    }
    if (scene != nullptr) scene->OfferDoubleOfflineIncome();
}

// --- free sub-machine upgrade offer ---

Button* GameScript::FindSuitableUpgBt() {
    upgRwBt_suitableList.clear();
    if (scene == nullptr) return nullptr;
    return scene->FindSuitableUpgBt(*this, GameManager::Coins());
}

// --- analytics ---

void GameScript::SendEvent(std::string_view name) {
    if (platform::Analytics* analytics = runtime().services().analytics) {
        // Every event carries the level at the moment of sending, so its place before or after a
        // level change matters.
        analytics->Event(name, level);
    }
}

void GameScript::EventProductUnlock(int productType) {
    SendEvent(fmt::format("product_unlock_prd{}", productType));
}

void GameScript::EventDptUnlock(int dptType) {
    SendEvent(fmt::format("dpt_unlock{}", dptType));
}

// The numbers go into the event name itself: type 1, index 2, level 3 gives
// "ingame_upgrade_t1_upg2_lvl3".
void GameScript::EventIngameUpgrade(int upgType, int idx, int lvl) {
    SendEvent(fmt::format("ingame_upgrade_t{}_upg{}_lvl{}", upgType, idx, lvl));
}

// A line unlock completes a player level. The milestone and the completion use the old level; the
// start, the stored value and the unlock event use the new one. Unlocking at level 8 completes 8,
// starts 9, and sends the event with 9.
void GameScript::EventLineUnlock(int productType, int line) {
    platform::Services& services = runtime().services();
    spdlog::info("line unlock at level {}", level);
    for (size_t i = 1; i <= trackerLevelEvents.size(); ++i) {
        // At most one i fits: level 8 matches i = 2 and sends entry 1, while level 9 matches none.
        if (static_cast<int>(4 * i) == level) {
            const std::string& token = trackerLevelEvents[i - 1];
            if (services.attribution != nullptr) services.attribution->TrackEvent(token);
            spdlog::info("attribution milestone {} token {}", i - 1, token);
        }
    }
    if (services.analytics != nullptr) services.analytics->LevelCompleted(level);
    ++level;
    if (services.analytics != nullptr) services.analytics->LevelStarted(level);
    // Start reads this key back, so the count goes on in the next factory or session.
    if (services.prefs != nullptr) services.prefs->SetInt(keys::kLineLvl, level);
    SendEvent(fmt::format("line_unlock_prd{}_lvl{}", productType, line));
}

void GameScript::EventLineSpeed(int productType, int lineLevel) {
    SendEvent(fmt::format("line_speed_prd{}_lvl{}", productType, lineLevel));
}

// Type 2, name "press", product 1 and level 5 give "station2_press_prd1_lvl5".
void GameScript::EventMachine(int productType, int machineType, std::string_view machineName,
                              int stationLevel) {
    SendEvent(fmt::format("station{}_{}_prd{}_lvl{}", machineType, machineName, productType,
                          stationLevel));
}

void GameScript::EventMachineHead(int productType, int machineType, int line, int headLevel) {
    SendEvent(
        fmt::format("upg_prd{}_station{}_line{}_lvl{}", productType, machineType, line, headLevel));
}

void GameScript::NewFactoryEvent() {
    SendEvent("new_factory_clicked");
}

}  // namespace fw
