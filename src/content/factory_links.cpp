// The factory scene's side of core's links; each operation keeps the order of effects core had
// when it reached the components itself.
#include "content/factory_links.h"

#include <algorithm>
#include <vector>

#include "ads/ad_manager_script.h"
#include "camera/cam_scroll_script.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "production/production_line_script.h"
#include "production/production_station_script.h"
#include "progression/department_script.h"
#include "progression/factory_unlock_field_script.h"
#include "progression/in_game_upgrade_system.h"
#include "ui/hud_feedback.h"
#include "ui/ui_manager.h"

namespace fw::content {
namespace {

// Turns core's requests into writes and calls on the factory scene's display, camera, advert and
// upgrade components. BindFactoryLinks first points the game controller and the wallet at the one
// shared object. Components are looked up again on each call, and the part of a request whose
// component is missing is skipped. Two methods also hand results back: FindSuitableUpgBt picks a
// button, using a list kept on the controller, and AddUpgrades adds to the caller's factors.
template <class T>
T* At(const std::vector<T*>& list, int i) {
    // A negative index, one past the end and an empty slot all come back as null, so callers need
    // only one test.
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : nullptr;
}

}  // namespace

FactoryLinks& FactoryLinks::Get() {
    // Built on the first call and kept until the program ends, so the raw pointers handed out by
    // BindFactoryLinks outlive a scene.
    static FactoryLinks links;
    return links;
}

void BindFactoryLinks(GameScript* game, GameManager* wallet) {
    FactoryLinks& links = FactoryLinks::Get();
    // One object fills both of the controller's pointers because it implements both interfaces.
    if (game != nullptr) {
        game->hud = &links;
        game->scene = &links;
    }
    if (wallet != nullptr) wallet->hud = &links;
}

// --- heads-up display ---

void FactoryLinks::ShowCoins(std::string_view text) {
    UIManager* ui = UIManager::Instance;
    if (ui == nullptr || ui->coinText1 == nullptr) return;
    // A rolling counter writes itself and ends on the balance.
    if (ui->feedback != nullptr && ui->feedback->rolling()) return;
    ui->coinText1->text.assign(text);
}

// Only the old balance is passed on. The feedback's counter is the same label ShowCoins writes,
// which is why ShowCoins stays off it while it rolls.
void FactoryLinks::ShowPurchase(float before, float /*after*/) {
    UIManager* ui = UIManager::Instance;
    if (ui != nullptr && ui->feedback != nullptr) ui->feedback->Purchased(before);
}

void FactoryLinks::ShowIncome(std::string_view text) {
    UIManager* ui = UIManager::Instance;
    if (ui != nullptr && ui->incomeRateText != nullptr) ui->incomeRateText->text.assign(text);
}

void FactoryLinks::ShowBoost(int type, bool shown) {
    // The type is a list position. The HUD builder adds icon and bar in the same loop, so 0 is
    // income and 1 is speed here and in ShowBoostTime.
    if (UIManager* ui = UIManager::Instance) SetActive(At(ui->activeBoostIcons, type), shown);
}

void FactoryLinks::ShowBoostTime(int type, float fill) {
    UIManager* ui = UIManager::Instance;
    if (ui == nullptr) return;
    if (Image* bar = At(ui->activeBoostPb, type)) bar->fillAmount = fill;
}

void FactoryLinks::ShowOfflineIncome(std::string_view amount) {
    UIManager* ui = UIManager::Instance;
    if (ui == nullptr) return;
    SetActive(ui->offlienIncomePanel, true);
    if (ui->offlieIncomeText != nullptr) ui->offlieIncomeText->text.assign(amount);
}

void FactoryLinks::ShowFactoryButtons(int sceneIdx) {
    UIManager* ui = UIManager::Instance;
    if (ui == nullptr) return;
    // Scene 0 skips this block, so its upgrade and change buttons keep the hidden state the HUD
    // builder gave them.
    if (sceneIdx > 0) {
        SetActive(ui->upgradeBt, true);
        SetActive(ui->changeFactoryBt, true);
        if (AdManagerScript* ads = AdManagerScript::Instance) ads->ShowUpgradeRwBt();
    }
    // Relies on the factory markers being the button's first children, in factory order. A child
    // inserted before them would shift the index.
    if (ui->changeFactoryBt != nullptr) SetActive(ui->changeFactoryBt->child(sceneIdx), true);
}

// --- purchase buttons and the camera ---

void FactoryLinks::UpdateButtons(GameScript& game) {
    InGameUpgradeSystem* system = InGameUpgradeSystem::Instance;
    if (system != nullptr) system->UpdateBts();
    for (FactoryUnlockFieldScript* field : game.unlockFactroyScriptList) {
        if (field != nullptr) field->UpdateButon();
    }
    for (ProductionLineScript* line : game.productionLines) {
        if (line == nullptr) continue;
        for (ProductionStationScript* station : line->stationList) {
            if (station != nullptr) station->UpdateButtons();
        }
        line->UpdateButton();
    }
    for (DepartmentScript* department : game.departmentScriptList) {
        if (department != nullptr) department->UpdateButton();
    }
    // The upgrade system is refreshed a second time, after the fields, stations, lines and
    // departments, and its notifications are checked last.
    if (system != nullptr) {
        system->UpdateBts();
        system->CheckNotifications();
    }
}

void FactoryLinks::MoveFactoryCamera(ProductionLineScript& line, float offsetX) {
    // The camera is found through the line's own runtime, not an Instance. A line at x 12 with
    // offset -3 sends it to 9.
    if (CamScrollScript* cam = FactoryCamera(line.runtime())) {
        cam->MoveToPosX(line.transform().position().x + offsetX);
    }
}

Button* FactoryLinks::FindSuitableUpgBt(GameScript& game, float coins) {
    // The list belongs to the controller and outlasts this call, so each candidate is looked up
    // before it is added. It holds addresses of the stations' own elements, not copies.
    std::vector<SubMachine*>& suitable = game.upgRwBt_suitableList;
    for (ProductionLineScript* line : game.productionLines) {
        if (line == nullptr) continue;
        // A player who can already buy the next lane is better served by that.
        if (coins >= static_cast<float>(line->GetPrice())) continue;
        for (ProductionStationScript* station : line->stationList) {
            if (station == nullptr) continue;
            for (SubMachine& sm : station->subMachineList) {
                if (!sm.isUnlocked || sm.unlockBt == nullptr || !sm.unlockBt->isActiveAndEnabled())
                    continue;
                if (sm.level >= sm.maxLevel) continue;
                if (std::find(suitable.begin(), suitable.end(), &sm) != suitable.end()) continue;
                suitable.push_back(&sm);
            }
        }
    }
    // The result is the second entry, so a single candidate gives no button.
    if (suitable.size() < 2) return nullptr;
    std::sort(suitable.begin(), suitable.end(), [](const SubMachine* a, const SubMachine* b) {
        return a->GetPrice() < b->GetPrice();
    });
    // Dearest first after this: prices 50, 200 and 120 become 200, 120, 50, and the button of the
    // 120 one is returned.
    std::reverse(suitable.begin(), suitable.end());
    return suitable[1]->unlockBt;
}

// --- adverts and rewards ---

void FactoryLinks::ShowRewardButtons() {
    if (AdManagerScript* ads = AdManagerScript::Instance) ads->SetRwBtsVisible();
}

void FactoryLinks::OfferDoubleOfflineIncome() {
    if (AdManagerScript* ads = AdManagerScript::Instance)
        ads->ShowRewarded(AdManagerScript::kRwOfflineIncome2x, false);
}

void FactoryLinks::GiveFreeSubMachineLevel() {
    AdManagerScript* ads = AdManagerScript::Instance;
    if (ads == nullptr) return;
    if (ads->upgRewardedBt != nullptr) {
        GameObject& bt = ads->upgRewardedBt->gameObject();
        SetActive(bt.child(0), true);
        SetActive(bt.child(1), false);
    }
    if (ProductionStationScript* station = ads->upgRewardStation) {
        auto& list = station->subMachineList;
        // The station and index were stored on the advert manager earlier, so the index is checked
        // against the list as it is now.
        if (ads->upgRewardLine >= 0 && ads->upgRewardLine < static_cast<int>(list.size())) {
            list[ads->upgRewardLine].LevelUp();
        }
    }
    // Runs after the level-up, and also when no station was set or the index was out of range.
    ads->ShowUpgradeRwBt();
}

void FactoryLinks::GiveFreeIngameUpgrade() {
    if (InGameUpgradeSystem* system = InGameUpgradeSystem::Instance) {
        system->UpgBtClick(system->activeRwIdx, true);
    }
}

// --- in-game upgrades ---

void FactoryLinks::SetupUpgrades() {
    if (InGameUpgradeSystem* upgrades = InGameUpgradeSystem::Instance) upgrades->Setup();
}

// Adds to whatever the factors already hold, so the caller sets the starting values, and a second
// call on the same object counts every upgrade twice.
void FactoryLinks::AddUpgrades(UpgradeFactors& factors) {
    InGameUpgradeSystem* system = InGameUpgradeSystem::Instance;
    if (system == nullptr) return;
    using Affects = InGameUpgradeSystem::UpgradeAffects;
    using Operation = InGameUpgradeSystem::UpgradeOperation;
    for (const auto& category : system->upgrades) {
        for (const auto& upg : category.upgradeDatas) {
            if (upg.level <= 0) continue;
            // Steps add up and do not compound: step 0.25 at level 3 gives 0.75, and two such
            // income multipliers add 1.5 to incomeMultiply.
            const float s = upg.affectingStep * static_cast<float>(upg.level);
            const bool multiply = upg.upgradeOperation == Operation::Multiply;
            // Whatever does not affect income is counted as speed, so a new kind of effect needs
            // its own branch here.
            if (upg.upgradeAffects == Affects::Income) {
                (multiply ? factors.incomeMultiply : factors.incomeAdd) += s;
            } else {
                (multiply ? factors.speedMultiply : factors.speedAdd) += s;
            }
        }
    }
}

}  // namespace fw::content
