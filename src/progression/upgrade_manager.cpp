// Upgrade list: levels from the store, prices, the panel's rows and buying a level.
#include "progression/upgrade_manager.h"

#include <algorithm>
#include <climits>

#include <fmt/format.h>

#include "core/game_manager.h"
#include "core/saved_keys.h"
#include "engine/game_object.h"
#include "engine/widgets.h"
#include "ui/ui_manager.h"

namespace fw {
namespace {

Text* TextUnder(GameObject* row, int childIndex) {
    GameObject* holder = row->child(childIndex);
    GameObject* label = holder != nullptr ? holder->child(0) : nullptr;
    return label != nullptr ? label->GetComponent<Text>() : nullptr;
}

}  // namespace

int UpgradeManager::UpgradeData::GetPrice() const {
    if (fixedPrice) return price;
    // Widened so a large level cannot overflow; a price beyond the int range is unaffordable.
    const long long grown = static_cast<long long>(price) * (static_cast<long long>(level) + 1);
    return static_cast<int>(std::clamp<long long>(grown, INT_MIN, INT_MAX));
}

std::string UpgradeManager::UpgradeData::SaveKey() const {
    return keys::Upg(type, key);
}

void UpgradeManager::UpgradeData::LoadLevel() {
    if (!isTemp) level = GameManager::getPref(SaveKey());
}

void UpgradeManager::UpgradeData::SetLevel(int lvl) {
    if (lvl > 0) {
        level = lvl;
    } else if (lvl == 0) {
        if (level < INT_MAX) ++level;
    } else if (level > 0) {
        --level;
    }
    if (isTemp) return;
    GameManager::setPref(SaveKey(), level);
    LoadLevel();
}

void UpgradeManager::Awake() {
    Instance = this;
    for (UpgradeData& entry : upgradeList) entry.LoadLevel();
}

void UpgradeManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UpgradeManager::Start() {
    DrawButtons();
    // Drawn again once the wallet has surely read the balance.
    Invoke("DrawButtons", 0.25f, [this] { DrawButtons(); });
}

void UpgradeManager::DrawButtons() {
    for (UpgradeData& entry : upgradeList) entry.LoadLevel();
    UIManager* ui = UIManager::Instance;
    GameObject* panel = ui != nullptr ? ui->upgradePanel : nullptr;
    if (panel == nullptr) return;
    const float coins = GameManager::Coins();
    for (size_t i = 0; i < upgradeList.size(); ++i) {
        const UpgradeData& entry = upgradeList[i];
        // Child 0 of the panel is not a row.
        GameObject* row = panel->child(static_cast<int>(i) + 1);
        if (row == nullptr) continue;
        const int price = entry.GetPrice();
        if (Text* level = TextUnder(row, 1)) level->text = fmt::format("{}", entry.level);
        if (Button* button = row->GetComponent<Button>()) {
            button->interactable =
                entry.level < entry.maxLevel && static_cast<float>(price) <= coins;
        }
        if (Text* priceText = TextUnder(row, 0)) priceText->text = fmt::format("{}", price);
    }
}

void UpgradeManager::upgradeBtClick(int i) {
    if (i < 0 || i >= static_cast<int>(upgradeList.size())) return;
    UpgradeData& entry = upgradeList[i];
    // The row is not interactable at the top level; a direct call must not buy past it either.
    if (entry.level >= entry.maxLevel) return;
    if (!GameManager::TryPay(entry.GetPrice())) return;
    entry.SetLevel(0);
    DrawButtons();
}

}  // namespace fw
