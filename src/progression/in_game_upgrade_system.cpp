// In-game upgrades: stored levels and prices, the category panel with its rewarded rows,
// purchases and claims, and the attention markers.
#include "progression/in_game_upgrade_system.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "ads/ad_manager_script.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "core/restored_values.h"
#include "core/saved_keys.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "progression/department_script.h"
#include "progression/income_upg_bt_script.h"
#include "ui/ui_manager.h"

namespace fw {
namespace {

// The store of the system's runtime: its upgrade records are plain data and keep no runtime.
platform::PreferenceStore* Prefs() {
    const InGameUpgradeSystem* system = InGameUpgradeSystem::Instance;
    return system != nullptr ? system->runtime().services().prefs : nullptr;
}

int32_t RoundTiesToEven(float value) {
    // nearbyint rounds ties to even under the default rounding mode.
    const float rounded = std::nearbyint(value);
    if (std::isnan(rounded)) return 0;
    if (rounded >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (rounded <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

float Progress(int level, int maxLevel) {
    // An upgrade without levels is complete; a bar must never get a NaN.
    if (maxLevel <= 0) return 1.0f;
    return static_cast<float>(level) / static_cast<float>(maxLevel);
}

}  // namespace

// ---------------------------------------------------------------- records

void InGameUpgradeSystem::UpgradeData::Setup(int t, int i) {
    type = t;
    idx = i;
    platform::PreferenceStore* prefs = Prefs();
    // Clamped in memory only: another factory may share the key with a higher maximum.
    level = RestoredLevel(prefs, keys::InUpg(t, i), 0, 0, maxLevel);
}

int InGameUpgradeSystem::UpgradeData::GetPrice() const {
    const GameScript* gs = GameScript::Instance;
    const float multiply = gs != nullptr ? gs->priceMultiply : 1.0f;
    // The square is a 32-bit integer product (wrapping, never undefined), the rest single
    // precision, so prices match the ones players have seen.
    const uint32_t ul = static_cast<uint32_t>(level);
    const auto square = static_cast<int32_t>(ul * ul);
    return RoundTiesToEven((priceStart + stepPrice * static_cast<float>(square)) * multiply);
}

float InGameUpgradeSystem::UpgradeData::GetProgress() const {
    return Progress(level, maxLevel);
}

void InGameUpgradeSystem::UpgradeData::LevelUp() {
    ++level;
    if (platform::PreferenceStore* prefs = Prefs()) prefs->SetInt(keys::InUpg(type, idx), level);
}

// ---------------------------------------------------------------- lifecycle

void InGameUpgradeSystem::Awake() {
    Instance = this;
    activeRwIdx = -1;
}

void InGameUpgradeSystem::Start() {
    notifications.assign(upgrades.size(), false);
}

void InGameUpgradeSystem::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void InGameUpgradeSystem::Setup() {
    for (size_t t = 0; t < upgrades.size(); ++t) {
        auto& datas = upgrades[t].upgradeDatas;
        for (size_t i = 0; i < datas.size(); ++i) {
            datas[i].Setup(static_cast<int>(t), static_cast<int>(i));
        }
    }
    isSet = true;
}

IncomeUpgBtScript* InGameUpgradeSystem::Row(int p) const {
    const UIManager* ui = UIManager::Instance;
    GameObject* container = ui != nullptr ? ui->inGameUpgContainer : nullptr;
    GameObject* row = container != nullptr ? container->child(p) : nullptr;
    return row != nullptr ? row->GetComponent<IncomeUpgBtScript>() : nullptr;
}

// ---------------------------------------------------------------- panel

void InGameUpgradeSystem::ShowUpgradePanel(int type) {
    // A building whose type has no category opens nothing, rather than a locked, empty panel;
    // so do the empty places that other factories' categories take.
    if (type < 0 || type >= static_cast<int>(upgrades.size())) return;
    if (upgrades[static_cast<size_t>(type)].upgradeDatas.empty()) return;
    UIManager* ui = UIManager::Instance;
    if (ui == nullptr) return;
    activeUpg = type;
    activeRwIdx = -1;

    ui->blockPopup = true;
    SetActive(ui->inGameCloseBt, true);
    SetActive(ui->inGamePanels, true);

    UpgradeCategory& category = upgrades[static_cast<size_t>(type)];
    if (GameObject* header = ui->inGameUpgHeader) {
        if (Image* image = header->GetComponent<Image>()) image->color = category.color;
        GameObject* titleObject = header->child(0);
        if (Text* title = titleObject != nullptr ? titleObject->GetComponent<Text>() : nullptr)
            title->text = category.title;
    }

    auto& datas = category.upgradeDatas;
    const int n = static_cast<int>(datas.size());
    GameObject* container = ui->inGameUpgContainer;
    if (container != nullptr) {
        if (auto* rect = container->GetComponent<RectTransform>())
            rect->sizeDelta.y = static_cast<float>(n) * kRowHeight + kRowMargin;
    }

    platform::Random* random = runtime().services().random;
    const float coins = GameManager::Coins();
    int rewarded = 0;
    const int rows = container != nullptr ? container->childCount() : 0;
    for (int p = 0; p < rows; ++p) {
        GameObject* rowObject = container->child(p);
        if (p >= n) {
            rowObject->SetActive(false);
            continue;
        }
        UpgradeData& data = datas[static_cast<size_t>(p)];
        data.Setup(type, p);
        rowObject->SetActive(true);
        IncomeUpgBtScript* row = rowObject->GetComponent<IncomeUpgBtScript>();
        if (row == nullptr) continue;

        if (row->icon != nullptr) row->icon->sprite = data.icon;
        if (row->text0 != nullptr) row->text0->text = data.upgText;
        if (row->text1 != nullptr) row->text1->text = data.upgText2;
        row->price = static_cast<float>(data.GetPrice());
        if (row->progress != nullptr) row->progress->fillAmount = data.GetProgress();

        if (data.level < data.maxLevel) {
            row->ShowPrice(static_cast<int>(row->price));
            // A fresh draw per opening; the first row always sells for money.
            bool choice = false;
            if (rewarded < kMaxRewardedRows) {
                const int draw = random != nullptr ? random->Range(0, 2) : 0;
                if (draw == 1 && p != 0) {
                    choice = true;
                    ++rewarded;
                }
            }
            row->SetRewarded(choice);
            if (row->buyBt != nullptr)
                row->buyBt->interactable = row->isRewarded || coins >= row->price;
        } else {
            row->ShowMax();
            if (row->buyBt != nullptr) row->buyBt->interactable = false;
            row->SetRewarded(false);
        }
    }

    SetActive(ui->inGameUpgradePanel, true);
}

void InGameUpgradeSystem::UpdateBts() {
    const UIManager* ui = UIManager::Instance;
    if (ui == nullptr || ui->inGameUpgradePanel == nullptr ||
        !ui->inGameUpgradePanel->activeInHierarchy())
        return;
    if (activeUpg < 0 || activeUpg >= static_cast<int>(upgrades.size())) return;
    const float coins = GameManager::Coins();
    const auto& datas = upgrades[static_cast<size_t>(activeUpg)].upgradeDatas;
    for (int p = 0; p < static_cast<int>(datas.size()); ++p) {
        IncomeUpgBtScript* row = Row(p);
        if (row == nullptr) continue;
        const UpgradeData& data = datas[static_cast<size_t>(p)];
        const bool open = data.level < data.maxLevel;
        const float price = static_cast<float>(data.GetPrice());
        if (row->buyBt != nullptr) row->buyBt->interactable = open && coins >= price;
        if (row->progress != nullptr) row->progress->fillAmount = data.GetProgress();
        row->price = price;
        if (open) {
            // A row just claimed through its video sells for money again.
            if (p == activeRwIdx) row->SetRewarded(false);
            row->ShowPrice(static_cast<int>(price));
            if (row->buyBt != nullptr) row->buyBt->interactable = row->isRewarded || coins >= price;
        } else {
            row->ShowMax();
            row->SetRewarded(false);
        }
    }
}

// ---------------------------------------------------------------- purchase and claim

void InGameUpgradeSystem::UpgBtClick(int idx, bool claimRw) {
    // Bad indices (no open category, a row that does not exist, no pending video) end the
    // operation quietly.
    if (activeUpg < 0 || activeUpg >= static_cast<int>(upgrades.size())) return;
    auto& datas = upgrades[static_cast<size_t>(activeUpg)].upgradeDatas;
    if (idx < 0 || idx >= static_cast<int>(datas.size())) return;
    UpgradeData& data = datas[static_cast<size_t>(idx)];
    GameScript* gs = GameScript::Instance;

    if (!claimRw) {
        IncomeUpgBtScript* row = Row(idx);
        if (row == nullptr) return;
        if (row->isRewarded) {
            // The level comes with the finished video, through ActivateBoost(4).
            activeRwIdx = idx;
            if (AdManagerScript* ads = AdManagerScript::Instance) ads->ShowRewarded(4, false);
            return;
        }
        if (!GameManager::TryPay(data.GetPrice())) return;
        if (gs != nullptr) gs->EventIngameUpgrade(activeUpg, idx, data.level + 1);
    }

    data.LevelUp();
    UpdateBts();
    if (gs != nullptr) gs->ApplyIngameUpg();
}

void InGameUpgradeSystem::ClaimRewarded() {
    UpgBtClick(activeRwIdx, true);
}

// ---------------------------------------------------------------- attention markers

void InGameUpgradeSystem::CheckNotifications() {
    if (!isSet) return;
    // Anything the scene left inconsistent (a category without its department, flags not yet
    // made) ends the pass where it is found, as an error would. Empty categories (the places of
    // other factories' departments) need no department.
    if (upgrades.empty() || notifications.size() < upgrades.size()) return;
    const GameScript* gs = GameScript::Instance;
    const float coins = GameManager::Coins();

    auto department = [gs](size_t position) -> DepartmentScript* {
        if (gs == nullptr || position >= gs->departmentScriptList.size()) return nullptr;
        return gs->departmentScriptList[position];
    };

    bool d = false;
    for (size_t i = 0; i < upgrades.size(); ++i) {
        notifications[i] = false;
        for (const UpgradeData& data : upgrades[i].upgradeDatas) {
            if (i > 0) {
                DepartmentScript* dept = department(i - 1);
                if (dept == nullptr) return;
                if (!dept->isUnlocked) {
                    // A locked department's category shows whether the department is affordable.
                    notifications[i] = coins >= static_cast<float>(dept->GetPrice());
                    continue;
                }
            }
            if (data.level < data.maxLevel && coins >= static_cast<float>(data.GetPrice())) {
                notifications[i] = true;
                if (i > 0) d = true;
                break;
            }
        }
    }

    if (const UIManager* ui = UIManager::Instance) {
        if (ui->upgradeBt != nullptr) SetActive(ui->upgradeBt->child(2), notifications[0]);
        // Only an affordable upgrade of a bought department calls the player to the office.
        if (ui->officeButton != nullptr) SetActive(ui->officeButton->child(2), d);
    }

    // Null entries stand for other factories' departments.
    for (size_t k = 0; k + 1 < upgrades.size(); ++k) {
        if (DepartmentScript* dept = department(k)) dept->SetNotifiaction(notifications[k + 1]);
    }
}

}  // namespace fw
