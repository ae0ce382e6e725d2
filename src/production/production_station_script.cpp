// Machine station: set-up and restore, strokes and pre-effect, purchases and sign refresh.
#include "production/production_station_script.h"

#include <algorithm>

#include "ads/ad_manager_script.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "core/money_text.h"
#include "core/number_format.h"
#include "core/price_rule.h"
#include "core/restored_values.h"
#include "core/saved_keys.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "production/production_common.h"
#include "production/production_line_script.h"
#include "production/sub_machine_head_script.h"
#include "ui/ui_manager.h"

namespace fw {
namespace {

// Restores or sells a machine station, works the items at its strokes and keeps its signs current.
// Awake builds the identifier under which Setup later reads the saved level, so that order
// matters; Setup retries until the line can be found, then joins its stationList. The stroke
// methods answer just the clock that matches `level` and go through the sub-machines to their
// heads, which find the item to change. Purchases of the station and its speed levels pay through
// GameManager::TryPay before the level is raised and saved, and a timer running UpdateButtons
// brings the signs into step.
void ShowMachine(Transform* machine, bool visible) {
    if (machine != nullptr) machine->gameObject().SetActive(visible);
}

}  // namespace

void ProductionStationScript::Awake() {
    // The world position goes into the save key, so moving the station in the scene can cut it off
    // from its saved level.
    stationID =
        keys::StationId(transform().position(), productLineIdx, DeviceNumberFormat(runtime()));
}

void ProductionStationScript::Start() {
    Setup();
    // The scaled price overwrites the scene price, so this must run once per station: a second
    // pass would scale the scaled price again.
    if (GameScript* gs = GameScript::Instance)
        unlockPrice = PriceOf(gs->priceMultiply, unlockPrice, 0, 0);
    // Purchases here do not redraw the signs themselves; this poll, ten times a second, picks up
    // new levels and coins.
    InvokeRepeating("UpdateButtons", 0.0f, 0.1f, [this] { UpdateButtons(); });
}

void ProductionStationScript::OnDestroy() {
    // The line holds plain pointers, so a destroyed station left in the list would dangle. The
    // line may already be gone, hence the test.
    if (ProductionLineScript* line = Line()) std::erase(line->stationList, this);
}

void ProductionStationScript::SetHeadTime(float phase) {
    if (animator == nullptr) return;
    // The parameter index belongs to one animator, so it is looked up again only when the
    // component id changes, not at each call.
    if (animator->id() != timeOf_) {
        timeOf_ = animator->id();
        timeParam_ = animator->ParameterIndex("time");
    }
    animator->SetFloat(timeParam_, phase);
}

AudioSource* ProductionStationScript::Sound() {
    return sound_.Get(&gameObject());
}

ProductionLineScript* ProductionStationScript::Line() const {
    return production::LineAt(productLineIdx);
}

// Line speed purchases raise the station's ceiling: with maxLevel 3 and lineLevel 2 the limit is
// 5. Without a line it is maxLevel alone.
int ProductionStationScript::LevelLimit() const {
    const ProductionLineScript* line = Line();
    return maxLevel + (line != nullptr ? line->lineLevel : 0);
}

// Callers use AdManagerScript::Instance unchecked after a true result, so the null test here must
// stay. In scene 0 only machine types above 1 qualify, in later scenes every type does.
bool ProductionStationScript::OffersFreeUpgradeAfterPurchase() const {
    const GameScript* gs = GameScript::Instance;
    if (gs == nullptr || AdManagerScript::Instance == nullptr) return false;
    return (machineTypeIdx > 1 && gs->sceneIdx == 0) || gs->sceneIdx > 0;
}

// ---------------------------------------------------------------- set-up

void ProductionStationScript::Setup() {
    ProductionLineScript* line = Line();
    if (line == nullptr) {
        // The line registers at its own start-up; one retry chain is enough.
        if (!IsInvoking("Setup"))
            Invoke("Setup", 2.0f * runtime().time().deltaTime, [this] { Setup(); });
        return;
    }
    // Setup may run again, and the line must not hold the same station twice.
    if (std::find(line->stationList.begin(), line->stationList.end(), this) ==
        line->stationList.end())
        line->stationList.push_back(this);

    if (!isFinalStation) {
        // With the defaults, maxLevel 3 plus maxLineLevel 4 gives 7, which kClockCount lifts to 8.
        // Final stations skip this block and keep their scene level.
        platform::PreferenceStore* prefs = runtime().services().prefs;
        // Up to the top the line's fastest speed allows, and never short of the last machine
        // clock: every level up to there has a clock to work at.
        const int top =
            std::max(maxLevel + std::max(line->maxLineLevel, 0), ProductionLineScript::kClockCount);
        level = RestoredLevel(prefs, keys::StationLevel(stationID), 0, 0, top);
        if (level <= 0) {
            ShowMachine(machine, false);
            SetActive(unlockCanvas, true);
            if (tutorial != nullptr) {
                tutorial->SetActive(true);
                SetActive(tutorial2, false);
                SetActive(tutorial3, true);
            }
            UpdateButtons();
        } else {
            UnlockField(false);
        }
    }
    // A restored station gets here a second time, as UnlockField has already set up its
    // sub-machines, so SubMachine::Setup has to stand being repeated.
    for (SubMachine& sm : subMachineList) sm.Setup(stationID, isFinalStation, productLineIdx);
}

// With fromBt false a saved station is opened without charge and its restored level is kept. With
// true, isUnlocked is tested before TryPay, so no coins are taken for a station already owned.
void ProductionStationScript::UnlockField(bool fromBt) {
    unlockField = true;
    if (!fromBt) {
        SetActive(unlockCanvas, false);
        ShowMachine(machine, true);
        isUnlocked = true;
    } else if (!isUnlocked && GameManager::TryPay(unlockPrice)) {
        // A bought station is never bought again: that would charge twice and drop its level.
        if (tutorial != nullptr) {
            tutorial->SetActive(false);
            SetActive(tutorial2, true);
            SetActive(tutorial3, false);
        }
        SetActive(unlockCanvas, false);
        // Level 1 is the lowest working level and answers clock 0. Once saved, it makes the next
        // Setup take the restore path instead of showing the purchase sign.
        level = 1;
        if (platform::PreferenceStore* prefs = runtime().services().prefs)
            prefs->SetInt(keys::StationLevel(stationID), level);
        ShowMachine(machine, true);
        isUnlocked = true;
        if (GameScript* gs = GameScript::Instance)
            gs->EventMachine(productLineIdx, machineTypeIdx, stationName, level);
        UIManager::PurchaseHaptic(runtime(), platform::ImpactStyle::Rigid);
    }

    if (showUpgradeButton) {
        if (UIManager* ui = UIManager::Instance) SetActive(ui->upgradeBt, true);
    }
    if (showRewardButton) {
        if (platform::PreferenceStore* prefs = runtime().services().prefs)
            prefs->SetInt(keys::kShowRwBt, 1);
        if (AdManagerScript* ads = AdManagerScript::Instance) ads->SetRwBtsVisible();
    }
    for (SubMachine& sm : subMachineList) sm.Setup(stationID, isFinalStation, productLineIdx);
    if (fromBt && machineTypeIdx > 1) {
        if (AdManagerScript* ads = AdManagerScript::Instance) ads->ShowUpgradeRwBt();
    }
}

// ---------------------------------------------------------------- strokes

void ProductionStationScript::StationProductState(int lvl, bool isDown) {
    // Clocks count from 0 and levels from 1, so a station at level 3 reacts to lvl 2 and ignores
    // the other clocks.
    if (!isUnlocked || level != lvl + 1) return;
    if (!isDown) {
        for (SubMachine& sm : subMachineList) {
            if (!sm.isUnlocked) continue;
            if (SubMachineHeadScript* head = sm.Head())
                head->SetVisibleProductModels(true, -1, false);
        }
        return;
    }

    // Played once per stroke, before the heads look for items, so it sounds even when none is
    // found.
    if (AudioSource* sound = Sound()) sound->Play();
    GameScript* gs = GameScript::Instance;
    GameManager* wallet = GameManager::Instance;
    ProductionLineScript* line = Line();
    for (SubMachine& sm : subMachineList) {
        if (!sm.isUnlocked) continue;
        SubMachineHeadScript* head = sm.Head();
        if (head == nullptr) continue;
        // The line's shared look covers its own items only; a head set to another line has to
        // search for itself.
        ProductScript* item = line != nullptr && head->productLineIdx == productLineIdx
                                  ? head->GetProduct(line->StrokeSpots())
                                  : head->GetProduct();
        // With nothing beneath it, a head earns nothing and its product models stay as they are.
        if (item == nullptr) continue;

        if (machineType == StationType::BottleState) {
            if (bottleState == ProductScript::BottleState::Empty) {
                const int slots = static_cast<int>(item->bottleList.size());
                // Levels count from 0 here: sub-machine level 2 places slots 0, 1 and 2, or fewer
                // when the item has fewer slots.
                for (int pos = 0; pos <= sm.level && pos < slots; ++pos) item->PlaceItem(pos);
            } else {
                item->SetItemState(static_cast<int>(ProductScript::BottleState::Lid), head->level,
                                   targetIdx);
            }
        }
        if (machineType == StationType::Fill)
            item->Fill(head->level, bottleFillAmount, bottleColor, targetIdx);
        if (!closeIdxList.empty()) item->CloseItem(head->level, closeIdxList);

        // Value is added after the work above, so SlotInUse sees the item as this stroke left it.
        // Example: head level 2, slot 1 unused, value 1.5 and multiplier 2 add 3 to slots 0 and 2,
        // giving sum 6 and reached 2.
        float sum = 0.0f;
        int reached = 0;
        const int valued = static_cast<int>(item->values.size());
        for (int s = 0; s <= head->level && s < valued; ++s) {
            if (!item->SlotInUse(s)) continue;
            const float m = gs != nullptr ? gs->GetIncomeMultiply() : 1.0f;
            item->values[static_cast<size_t>(s)] += valueToPerProduct * m;
            sum += valueToPerProduct * m;
            ++reached;
        }
        if (wallet != nullptr) wallet->lastRate += sum;
        head->ShowEarnings(sum);
        head->SetVisibleProductModels(false, reached, false);
        item->lastStation = this;
    }
}

// The pre-effect uses the same level match as the stroke and differs from the raise call only in
// the last argument.
void ProductionStationScript::StationProductState2(int lvl) {
    if (!isUnlocked || level != lvl + 1) return;
    for (SubMachine& sm : subMachineList) {
        if (!sm.isUnlocked) continue;
        if (SubMachineHeadScript* head = sm.Head()) head->SetVisibleProductModels(true, -1, true);
    }
}

void ProductionStationScript::OnTriggerEnter(Collider& other) {
    if (!worksWithTrg) return;
    const ProductScript* item = other.gameObject().GetComponent<ProductScript>();
    // Colliders that are not items, and items with a productCount of 0, do not set off a press.
    if (item == nullptr || item->productCount <= 0) return;
    // The trigger is set before the purchase test, which therefore holds back only the sound.
    if (animator != nullptr) animator->SetTrigger("press");
    // A station not bought yet stands hidden: it would press unheard-of for every carrier.
    if (!isUnlocked && !isFinalStation) return;
    if (AudioSource* sound = Sound()) sound->Play();
}

// ---------------------------------------------------------------- purchases and signs

int ProductionStationScript::GetSpeedPrice() const {
    // Priced from the current level, so a purchase must pay before it raises the level, or it
    // would be charged the next step's price.
    GameScript* gs = GameScript::Instance;
    return PriceOf(gs != nullptr ? gs->priceMultiply : 1.0f, priceStartSpeed, priceStepSpeed,
                   level);
}

void ProductionStationScript::SpeedButtonClick() {
    // Tested before paying, so a click at the limit costs nothing.
    if (level >= LevelLimit()) return;
    if (!GameManager::TryPay(GetSpeedPrice())) return;
    ++level;
    if (GameScript* gs = GameScript::Instance)
        gs->EventMachine(productLineIdx, machineTypeIdx, stationName, level);
    UIManager::PurchaseHaptic(runtime(), platform::ImpactStyle::Rigid);
    if (platform::PreferenceStore* prefs = runtime().services().prefs)
        prefs->SetInt(keys::StationLevel(stationID), level);
    if (OffersFreeUpgradeAfterPurchase()) AdManagerScript::Instance->ShowUpgradeRwBt();
}

void ProductionStationScript::SubButtonClick(int line) {
    if (line < 0 || line >= static_cast<int>(subMachineList.size())) return;
    SubMachine& sm = subMachineList[static_cast<size_t>(line)];
    // Never set up on an open lane (or on a final station): there is no button to tap and no
    // key to keep the level under.
    if (sm.stationId().empty()) return;

    AdManagerScript* ads = AdManagerScript::Instance;
    // While the free-upgrade face is showing, the tap leads to a rewarded advert instead of a
    // payment. The target is noted on the advert controller before the advert is requested, and no
    // level changes here.
    if (ads != nullptr && sm.unlockBt != nullptr && IsActive(sm.unlockBt->gameObject().child(1))) {
        ads->upgRewardStation = this;
        ads->upgRewardLine = line;
        ads->upgRewardedBt = sm.unlockBt;
        ads->ShowRewarded(2, false);
        return;
    }
    // The event below is sent before LevelUp and so reports level + 1; SpeedButtonClick raises
    // first and reports level. Both name the new level.
    if (sm.level + 1 > sm.maxLevel) return;
    if (!GameManager::TryPay(sm.GetPrice())) return;
    if (GameScript* gs = GameScript::Instance)
        gs->EventMachineHead(productLineIdx, machineTypeIdx, line, sm.level + 1);
    sm.LevelUp();
    UIManager::PurchaseHaptic(runtime(), platform::ImpactStyle::Rigid);
    if (OffersFreeUpgradeAfterPurchase()) AdManagerScript::Instance->ShowUpgradeRwBt();
}

void ProductionStationScript::UpdateButtons() {
    if (isFinalStation) return;
    const float coins = GameManager::Coins();
    if (isUnlocked) {
        SetActive(unlockCanvas, false);
        // Evaluated at each refresh because the limit moves: a sign hidden at the top level
        // returns once the line buys speed.
        SetActive(speedCanvas, level < LevelLimit());
        if (speedBt != nullptr) {
            const int price = GetSpeedPrice();
            speedLabel_.ShowPrice(speedFace_.Get(&speedBt->gameObject(), 0), price);
            speedBt->interactable = coins >= static_cast<float>(price);
        }
    } else {
        // One result drives both buy buttons, so they are enabled and disabled together.
        const bool affordable = coins >= static_cast<float>(unlockPrice);
        if (unlockBt != nullptr) {
            unlockLabel_.ShowPrice(unlockFace_.Get(&unlockBt->gameObject(), 0), unlockPrice);
            unlockBt->interactable = affordable;
        }
        if (Button* bt = secondBt_.Get(secondFace_.Get(unlockCanvas, 1)))
            bt->interactable = affordable;
    }
    // Runs whether or not the station is bought, so each sub-machine has to decide for itself what
    // its sign shows.
    for (SubMachine& sm : subMachineList) sm.UpdateButton();
}

std::string ProductionStationScript::MoneyShortener(float value, const NumberFormat& format) {
    return ShortMoneyText(value, format);
}

}  // namespace fw
