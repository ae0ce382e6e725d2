// A row of the in-game upgrade panel: its click and its price or video face.
#include "progression/income_upg_bt_script.h"

#include "engine/game_object.h"
#include "engine/widgets.h"
#include "progression/in_game_upgrade_system.h"

namespace fw {
// Passes each press to the upgrade system, which reads isRewarded to choose between charging money
// and starting a video, and draws the face that system picks.
void IncomeUpgBtScript::Awake() {
    if (buyBt != nullptr && !buyBt->onClick) buyBt->onClick = [this] { Click(); };
}

void IncomeUpgBtScript::Click() {
    if (InGameUpgradeSystem* system = InGameUpgradeSystem::Instance) system->UpgBtClick(idx, false);
}

void IncomeUpgBtScript::SetRewarded(bool isRw) {
    isRewarded = isRw;
    // The flag is stored before this check, so a row without a button still tells UpgBtClick how
    // it sells.
    if (buyBt == nullptr) return;
    GameObject& bt = buyBt->gameObject();
    SetActive(bt.child(0), !isRw);
    SetActive(bt.child(1), isRw);
}

void IncomeUpgBtScript::ShowPrice(int value) {
    if (buyBt != nullptr) priceLabel_.ShowPrice(buyBt->gameObject().child(0), value);
}

void IncomeUpgBtScript::ShowMax() {
    if (buyBt != nullptr) priceLabel_.ShowText(buyBt->gameObject().child(0), "MAX");
}

}  // namespace fw
