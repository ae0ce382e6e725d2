// Offers are read from the components the signs belong to, and only while the sign is on show,
// so the player never buys what a person at the screen could not tap.
#include "sim/autoplayer.h"

#include <fmt/format.h>

#include "content/factory_layout.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/widgets.h"
#include "platform/simulated_ad_service.h"
#include "production/production_line_script.h"
#include "production/production_station_script.h"
#include "progression/department_script.h"
#include "progression/factory_unlock_field_script.h"
#include "progression/in_game_upgrade_system.h"
#include "progression/income_upg_bt_script.h"
#include "progression/new_factory_bt_script.h"
#include "ui/ui_manager.h"

namespace fw::sim {
namespace {

// The scene's progress objects are one root; looking among the roots first spares a walk through
// every item of every line each game second.
GameObject* ProgressRoot(const Runtime& rt) {
    for (GameObject* root : rt.roots())
        if (root->name == "Progress") return root;
    // Reached only when no root has the name. The result may be null, which both callers check
    // before searching below it.
    return rt.Find("Progress");
}

bool Showing(const GameObject* o) {
    return IsActive(o);
}
bool Showing(const Button* b) {
    // Hidden parents count too: a button that is itself active but sits under a hidden panel is
    // not on show.
    return b != nullptr && b->gameObject().activeInHierarchy();
}

template <class Fn>
void ForEachLine(Fn fn) {
    GameScript* gs = GameScript::Instance;
    // Without a game controller no line is visited, so callers simply end up with nothing added.
    if (gs == nullptr) return;
    for (ProductionLineScript* line : gs->productionLines) {
        if (line != nullptr) fn(*line);
    }
}

}  // namespace

const char* KindName(Purchase::Kind kind) {
    switch (kind) {
        case Purchase::Kind::Lane:
            return "lane";
        case Purchase::Kind::LineSpeed:
            return "lineSpeed";
        case Purchase::Kind::Station:
            return "station";
        case Purchase::Kind::StationSpeed:
            return "stationSpeed";
        case Purchase::Kind::SubMachine:
            return "subMachine";
        case Purchase::Kind::Field:
            return "lineField";
        case Purchase::Kind::Department:
            return "department";
        case Purchase::Kind::Upgrade:
            return "upgrade";
        case Purchase::Kind::Factory:
            return "factory";
    }
    return "?";
}

Autoplayer::Autoplayer() {
    // Collect empties and refills this list on every call. Clearing a vector keeps its capacity,
    // so up to 256 offers need no new allocation.
    offers_.reserve(256);
}

// Rebuilds the whole list from the scene: lines with their stations and lanes first, then
// CollectProgress appends the rest. The order decides ties, since BuyCheapest keeps the first of
// equal prices. Entries point at scene objects and copy only the price, so they must not outlive
// those objects.
void Autoplayer::Collect() {
    offers_.clear();
    using K = Purchase::Kind;
    ForEachLine([this](ProductionLineScript& line) {
        if (line.lineCount < line.maxLineCount() && Showing(line.lineCanvas))
            offers_.push_back({K::Lane, &line, nullptr, 0, line.GetPrice()});
        if (line.lineLevel < line.maxLineLevel && Showing(line.speedBt))
            offers_.push_back({K::LineSpeed, &line, nullptr, 0, line.GetSpeedPrice()});
        for (ProductionStationScript* st : line.stationList) {
            if (st == nullptr || st->isFinalStation) continue;
            if (!st->unlocked()) {
                if (Showing(st->unlockBt))
                    offers_.push_back({K::Station, &line, st, 0, st->unlockPrice});
                // A locked station offers its unlock at most; its speed and lane upgrades are not
                // looked at until it is bought.
                continue;
            }
            if (st->level < st->LevelLimit() && Showing(st->speedBt))
                offers_.push_back({K::StationSpeed, &line, st, 0, st->GetSpeedPrice()});
            for (size_t lane = 0; lane < st->subMachineList.size(); ++lane) {
                const auto& sm = st->subMachineList[lane];
                // With maxLevel 5, a lane at level 4 passes (5 > 5 is false) and one at level 5 is
                // skipped (6 > 5). Showing also rejects a null unlockBt, so the child lookup below
                // depends on this line coming first.
                if (sm.level + 1 > sm.maxLevel || !Showing(sm.unlockBt)) continue;
                // A button on its free-upgrade face starts a video, not a purchase.
                if (Showing(sm.unlockBt->gameObject().child(1))) continue;
                offers_.push_back(
                    {K::SubMachine, &line, st, static_cast<int>(lane), sm.GetPrice()});
            }
        }
    });
    CollectProgress();
}

// Appends what lies outside the lines, in a fixed order: line fields, departments, upgrades,
// further factories. Each entry sets only the members its kind needs, so readers must look at the
// kind before using a pointer.
void Autoplayer::CollectProgress() {
    using K = Purchase::Kind;
    GameScript* gs = GameScript::Instance;
    if (gs == nullptr) return;
    for (FactoryUnlockFieldScript* f : gs->unlockFactroyScriptList) {
        if (f != nullptr && !f->unlocked() && Showing(f->button)) {
            Purchase p{K::Field};
            p.field = f;
            p.price = f->GetPrice();
            offers_.push_back(p);
        }
    }
    for (DepartmentScript* d : gs->departmentScriptList) {
        if (d != nullptr && !d->isUnlocked && Showing(d->gameObject().child(0))) {
            Purchase p{K::Department};
            p.department = d;
            p.price = d->GetPrice();
            offers_.push_back(p);
        }
    }
    // A category is open to the player once its button (upgrade button or building) shows.
    if (InGameUpgradeSystem* system = InGameUpgradeSystem::Instance; system && system->setUp()) {
        UIManager* ui = UIManager::Instance;
        for (size_t c = 0; c < system->upgrades.size(); ++c) {
            // Category 0 depends on the upgrade button, category c on the department at position c
            // - 1: category 3 reads departmentScriptList[2]. The size test must come before the
            // indexing, and a null entry, which stands for another factory's department, keeps its
            // category closed.
            const bool open = c == 0 ? ui != nullptr && Showing(ui->upgradeBt)
                                     : c <= gs->departmentScriptList.size() &&
                                           gs->departmentScriptList[c - 1] != nullptr &&
                                           gs->departmentScriptList[c - 1]->isUnlocked;
            if (!open) continue;
            const auto& datas = system->upgrades[c].upgradeDatas;
            for (size_t u = 0; u < datas.size(); ++u) {
                if (datas[u].level >= datas[u].maxLevel) continue;
                // Levels and prices come from the records, so the panel need not be open. Whether
                // the row sells for money or a video is unknown here, because ShowUpgradePanel
                // draws that anew at each opening.
                Purchase p{K::Upgrade};
                p.category = static_cast<int>(c);
                // For an upgrade, lane holds the position within the category; BuyCheapest passes
                // it on as the row index.
                p.lane = static_cast<int>(u);
                p.price = datas[u].GetPrice();
                offers_.push_back(p);
            }
        }
    }
    // Emptied first, so buttons from an earlier search cannot linger when no progress root is
    // found.
    factoryButtons_.clear();
    if (GameObject* progress = ProgressRoot(gs->runtime()))
        progress->GetComponentsInChildren(factoryButtons_);
    for (NewFactoryBtScript* bt : factoryButtons_) {
        if (!bt->isUnlocked() && Showing(&bt->gameObject())) {
            Purchase p{K::Factory};
            p.factory = bt;
            p.price = bt->GetPrice();
            offers_.push_back(p);
        }
    }
}

bool Autoplayer::VideoReady() const {
    if (!watchVideos_) return false;
    GameScript* gs = GameScript::Instance;
    if (gs == nullptr) return false;
    // A tap while a video plays or loads only earns an "ad not ready".
    const platform::AdService* ads = gs->runtime().services().ads;
    if (ads == nullptr || !ads->IsInitialized() || !ads->IsRewardedAvailable()) return false;
    const auto* simulated = dynamic_cast<const platform::SimulatedAdService*>(ads);
    // Only the simulated service is asked whether a video is on screen; for another service the
    // cast gives null and the availability check above decides alone.
    return simulated == nullptr || !simulated->IsShowing();
}

// Presses at most one offer and returns 1 if it did, else 0. Pop-ups are tried before the standing
// buttons, and the position in each list is the index its click handler takes.
int Autoplayer::WatchOfferedVideos() {
    UIManager* ui = UIManager::Instance;
    if (ui == nullptr || !VideoReady()) return 0;
    // One video at a time: the next one waits until this one has played.
    for (size_t i = 0; i < ui->rwPopUps.size(); ++i) {
        if (Showing(ui->rwPopUps[i])) {
            ui->RewardBtClickPopUp(static_cast<int>(i));
            return 1;
        }
    }
    for (size_t i = 0; i < ui->rwButtons.size(); ++i) {
        if (Showing(ui->rwButtons[i])) {
            ui->RewardBtClick(static_cast<int>(i));
            return 1;
        }
    }
    return 0;
}

bool Autoplayer::TakeOfflineOffer() {
    UIManager* ui = UIManager::Instance;
    // The result tells whether an open panel was answered, not what it paid.
    if (ui == nullptr || !Showing(ui->offlienIncomePanel)) return false;
    ui->OfflineIncomeBtClick(false);
    return true;
}

void Autoplayer::GoToNextFactory() {
    GameScript* gs = GameScript::Instance;
    if (gs == nullptr) return;
    // The first factory has no change-factory button; its door leads on.
    if (gs->sceneIdx == 0) {
        // The result is dropped: with no bought factory that has lines, the player just stays.
        EnterBoughtFactory();
    } else {
        gs->ChangeFactory(true);
    }
}

// Presses the first bought button whose factory layout has at least one line, and returns false
// when there is none. Bought buttons have hidden themselves, so the search passes true where
// CollectProgress, which wants only visible ones, does not.
bool Autoplayer::EnterBoughtFactory() {
    GameScript* gs = GameScript::Instance;
    if (gs == nullptr) return false;
    factoryButtons_.clear();
    if (GameObject* progress = ProgressRoot(gs->runtime()))
        progress->GetComponentsInChildren(factoryButtons_, true);
    for (NewFactoryBtScript* bt : factoryButtons_) {
        if (!bt->isUnlocked()) continue;
        // A floor still to be fitted out earns nothing: the player stays where the money is.
        try {
            const int target = bt->targetScene;
            if (content::LoadFactoryLayout(content::FactoryLayoutPath(target), target)
                    .lines.empty())
                continue;
        } catch (const content::LayoutError&) {
            // A layout that cannot be loaded counts like an empty one: the search moves on to the
            // next button.
            continue;
        }
        // The button is already unlocked, so BtClick takes its ChangeFactory branch and returns
        // before any payment.
        bt->BtClick();
        return true;
    }
    return false;
}

// The reference is to the member list, which the next Offers or BuyCheapest call refills; copy
// whatever has to last longer.
const std::vector<Purchase>& Autoplayer::Offers() {
    Collect();
    return offers_;
}

bool Autoplayer::BuyCheapest(float coins, Purchase& bought) {
    Collect();
    const Purchase* best = nullptr;
    for (const Purchase& p : offers_) {
        // The strict comparison keeps the first of equal prices: with 40 coins and offers at 50,
        // 30 and 30, the second entry wins.
        if (static_cast<float>(p.price) <= coins && (best == nullptr || p.price < best->price))
            best = &p;
    }
    // Set before the wallet check, so it records whether an offer fitted the given coins even when
    // the call then returns false.
    anyAffordable_ = best != nullptr;
    GameManager* wallet = GameManager::Instance;
    if (best == nullptr || wallet == nullptr) return false;
    // The results of the click methods are not used, so a fall in this balance is the sign that a
    // purchase went through. A press that only starts a video leaves the balance alone.
    const float before = wallet->coinCount;
    using K = Purchase::Kind;
    switch (best->kind) {
        case K::Lane:
            best->line->NewLine(true);
            break;
        case K::LineSpeed:
            best->line->SpeedButtonClick();
            break;
        case K::Station:
            best->station->UnlockField(true);
            break;
        case K::StationSpeed:
            best->station->SpeedButtonClick();
            break;
        case K::SubMachine:
            best->station->SubButtonClick(best->lane);
            break;
        case K::Field:
            best->field->UnlockFactory(true);
            break;
        case K::Department:
            best->department->UnlockDepartmant(true);
            break;
        case K::Upgrade:
            if (InGameUpgradeSystem* system = InGameUpgradeSystem::Instance) {
                // Open the category, press the row, close the panel as its close button does.
                system->ShowUpgradePanel(best->category);
                // A row drawn to sell for a video starts one; a player who does not watch
                // closes the panel and comes back.
                const IncomeUpgBtScript* row = system->Row(best->lane);
                // A missing row may go through, as UpgBtClick looks it up again and returns
                // without buying.
                if (row == nullptr || !row->isRewarded || VideoReady())
                    system->UpgBtClick(best->lane, false);
                if (UIManager* ui = UIManager::Instance) {
                    // Closing must also release the pop-up block that ShowUpgradePanel set, hence
                    // the BlockPopup call after hiding the panel.
                    if (ui->inGameUpgradePanel != nullptr) ui->inGameUpgradePanel->SetActive(false);
                    ui->BlockPopup(false);
                }
            }
            break;
        case K::Factory:
            best->factory->BtClick();
            break;
    }
    // Copied while offers_ is still unchanged, since best points into it. It is filled in even
    // when the result below is false; the price is the one from before the purchase.
    bought = *best;
    // Free offers cost nothing, so the level tells whether a zero-price purchase happened.
    return wallet->coinCount < before || best->price == 0;
}

// Reads names and levels through the pointers at the time of the call, so after a successful
// purchase it shows the level reached, not the one offered.
std::string Autoplayer::Describe(const Purchase& p) {
    using K = Purchase::Kind;
    // The value -1 stands for kinds without a line, whose cases do not print it.
    const int idx = p.line != nullptr ? p.line->lineIdx : -1;
    switch (p.kind) {
        case K::Lane:
            return fmt::format("line {} lane {}", idx, p.line->lineCount);
        case K::LineSpeed:
            return fmt::format("line {} speed {}", idx, p.line->lineLevel);
        case K::Station:
            return fmt::format("line {} {}", idx, p.station->stationName);
        case K::StationSpeed:
            return fmt::format("line {} {} level {}", idx, p.station->stationName,
                               p.station->level);
        case K::SubMachine:
            return fmt::format("line {} {} head {} level {}", idx, p.station->stationName, p.lane,
                               p.station->subMachineList[static_cast<size_t>(p.lane)].level);
        case K::Field:
            return fmt::format("line field {}", p.field->factoryIdx);
        case K::Department:
            return fmt::format("department {}", p.department->departmentName);
        case K::Upgrade: {
            InGameUpgradeSystem* system = InGameUpgradeSystem::Instance;
            if (system == nullptr) return "upgrade";
            // Both indices are used unchecked, so the purchase must come from the upgrade lists as
            // they stand now.
            const auto& d = system->upgrades[static_cast<size_t>(p.category)]
                                .upgradeDatas[static_cast<size_t>(p.lane)];
            return fmt::format("upgrade {} {} level {}", p.category, d.upgText, d.level);
        }
        case K::Factory:
            return fmt::format("factory {}", p.factory->targetScene);
    }
    return "?";
}

std::vector<std::pair<std::string, int>> PurchaseLevels() {
    std::vector<std::pair<std::string, int>> out;
    ForEachLine([&out](ProductionLineScript& line) {
        const std::string prefix = fmt::format("line{}", line.lineIdx);
        out.emplace_back(prefix + ".lanes", line.lineCount);
        out.emplace_back(prefix + ".speed", line.lineLevel);
        for (ProductionStationScript* st : line.stationList) {
            if (st == nullptr || st->isFinalStation) continue;
            const std::string name = fmt::format("{}.{}", prefix, st->stationName);
            out.emplace_back(name + ".level", st->level);
            for (size_t lane = 0; lane < st->subMachineList.size(); ++lane) {
                out.emplace_back(fmt::format("{}.head{}", name, lane),
                                 st->subMachineList[lane].level);
            }
        }
    });
    return out;
}

}  // namespace fw::sim
