// Office department: price, purchase and restore, the sign's refresh and the office hints.
#include "progression/department_script.h"

#include "core/game_manager.h"
#include "core/game_script.h"
#include "core/money_text.h"
#include "core/number_format.h"
#include "core/price_rule.h"
#include "core/remote_values.h"
#include "core/saved_keys.h"
#include "engine/game_object.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "production/production_common.h"
#include "progression/in_game_upgrade_system.h"
#include "ui/ui_manager.h"

namespace fw {
namespace {

// Gives null while there is no UI manager, and FireOfficeTrigger accepts that null.
GameObject* OfficeButton() {
    UIManager* ui = UIManager::Instance;
    return ui != nullptr ? ui->officeButton : nullptr;
}

void FireOfficeTrigger(GameObject* office, std::string_view trigger) {
    if (Animator* animator = office != nullptr ? office->GetComponent<Animator>() : nullptr)
        animator->SetTrigger(trigger);
}

}  // namespace

void DepartmentScript::Start() {
    // The building must be found before the restore below, which shows it, and before Pointer can
    // return anything.
    departmentBuild = gameObject().child(1);
    // Rounded here and truncated again in GetPrice: the multiplier acts twice on a scene price.
    unlockPrice = PriceOf(production::PriceMultiply(), unlockPrice, 0, 0);
    // Set before the restore because UnlockDepartmant asks the controller for a refresh, and
    // UpdateButton does nothing until this flag is set.
    stateLoaded_ = true;

    platform::Services& services = runtime().services();
    // A department bought earlier is restored without payment and leaves before the sign's texts
    // are written, as its sign is hidden.
    if (services.prefs != nullptr && services.prefs->GetInt(keys::Dpt(type), 0) >= 1) {
        UnlockDepartmant(false);
        SetActive(OfficeButton(), true);
        return;
    }
    // The remote value replaces a price that has already been multiplied, so only the multiplier
    // in GetPrice acts on it. It has to be in place before the price text is written.
    if (type == 1) unlockPrice = remote::PrUnlockPrice(services.remote, unlockPrice);

    GameObject* sign = gameObject().child(0);
    if (sign == nullptr) return;
    if (Text* name = production::LabelOf(sign->child(1))) name->text = departmentName;
    if (Text* price = production::LabelOf(sign->child(2)))
        price->text = PriceText(static_cast<float>(GetPrice()), DeviceNumberFormat(runtime()));
}

// The multiplier is read on each call, so the amount charged follows its current value. With a
// multiplier of 1.5, a scene price of 100 becomes 150 at start-up and 225 here.
int DepartmentScript::GetPrice() const {
    return OneTimePriceOf(production::PriceMultiply(), static_cast<float>(unlockPrice));
}

void DepartmentScript::UnlockDepartmant(bool fromBt) {
    GameScript* gs = GameScript::Instance;
    // The ownership test comes before TryPay, so a second tap on a bought department takes no
    // coins. A refused purchase changes nothing but still refreshes the buttons.
    if (fromBt) {
        // A department already bought has nothing left to sell.
        if (isUnlocked || !GameManager::TryPay(GetPrice())) {
            if (gs != nullptr) gs->UpdateButtons();
            return;
        }
        isUnlocked = true;
        if (gs != nullptr) gs->EventDptUnlock(type);
        // The saved 1 is what Start reads on the next visit to restore the department.
        if (platform::PreferenceStore* prefs = runtime().services().prefs)
            prefs->SetInt(keys::Dpt(type), 1);
        SetActive(departmentBuild, true);
        SetActive(gameObject().child(0), false);
        UIManager::PurchaseHaptic(runtime(), platform::ImpactStyle::Heavy);
    } else {
        // A restore only brings back the visible state: no payment, event, save or haptic.
        isUnlocked = true;
        SetActive(departmentBuild, true);
        SetActive(gameObject().child(0), false);
    }
    SetActive(hand, false);
    // Runs after `isUnlocked` is set, so that a refresh reaching this department takes the bought
    // branch.
    if (gs != nullptr) gs->UpdateButtons();
}

void DepartmentScript::UpdateButton() {
    if (!stateLoaded_) return;
    const bool first = FirstOfItsFactory();
    if (isUnlocked) {
        if (!first) return;
        // Lead the player to the first upgrade of the department's category while it is
        // affordable and not yet bought.
        bool point = false;
        InGameUpgradeSystem* system = InGameUpgradeSystem::Instance;
        // `type` indexes the upgrade categories directly, unlike the department list, where type k
        // stands at k - 1. The range check covers a scene without such a category.
        if (system != nullptr && type >= 0 && static_cast<int>(system->upgrades.size()) > type) {
            const auto& datas = system->upgrades[static_cast<size_t>(type)].upgradeDatas;
            if (!datas.empty()) {
                const auto& u = datas.front();
                point = u.level == 0 && GameManager::Coins() > static_cast<float>(u.GetPrice());
            }
        }
        // The pointer is set on every refresh, so it goes away once the first upgrade is bought or
        // the coins run short.
        SetActive(Pointer(), point);
        SetActive(OfficeButton(), true);
        return;
    }

    const bool affordable = GameManager::Coins() >= static_cast<float>(GetPrice());
    GameObject* sign = gameObject().child(0);
    if (GameObject* bt = sign != nullptr ? sign->child(0) : nullptr) {
        // The button's two looks are swapped together with its state: child 1 while the price is
        // out of reach, child 2 once it can be paid.
        production::SetInteractable(bt, affordable);
        SetActive(bt->child(1), !affordable);
        SetActive(bt->child(2), affordable);
    }
    SetActive(hand, affordable);

    if (affordable && focusWhenBuyable) {
        GameObject* office = OfficeButton();
        SetActive(office, true);
        platform::PreferenceStore* prefs = runtime().services().prefs;
        // With the saved focus flag set, "stop" is sent and `focusWhenBuyable` stays true, so
        // later refreshes send it again. Otherwise the animation starts and the field is cleared.
        if (prefs != nullptr && prefs->GetInt(keys::kFocusOffice, 0) != 0) {
            FireOfficeTrigger(office, "stop");
        } else {
            // Once per scene visit: the attention animation is not replayed on every refresh.
            FireOfficeTrigger(office, "officeButton");
            focusWhenBuyable = false;
        }
    }
    if (first) SetActive(Pointer(), false);
}

void DepartmentScript::SetNotifiaction(bool isActive) {
    SetActive(notification, isActive);
}

// With null, type 3 and type 4 in the list, type 3 is first. Null entries are skipped, and a
// department missing from the list is first only if its type is 1.
bool DepartmentScript::FirstOfItsFactory() const {
    // Factory 1 starts its types at 1, the later factories further up, so the lowest type of
    // the scene's list is the first; outside a list, type 1 is.
    const GameScript* gs = GameScript::Instance;
    if (gs == nullptr) return type == 1;
    const DepartmentScript* lowest = nullptr;
    bool listed = false;
    for (const DepartmentScript* d : gs->departmentScriptList) {
        if (d == nullptr) continue;
        listed = listed || d == this;
        if (lowest == nullptr || d->type < lowest->type) lowest = d;
    }
    return listed ? lowest == this : type == 1;
}

// Null until Start has found the building, or when the building has no child 1.
GameObject* DepartmentScript::Pointer() const {
    return departmentBuild != nullptr ? departmentBuild->child(1) : nullptr;
}

}  // namespace fw
