// Offers are read from the components the signs belong to, and only while the sign is on show,
// so the player never buys what a person at the screen could not tap.
#include "sim/autoplayer.h"

#include <fmt/format.h>

#include "core/game_manager.h"
#include "core/game_script.h"
#include "engine/game_object.h"
#include "engine/widgets.h"
#include "production/production_line_script.h"
#include "production/production_station_script.h"

namespace fw::sim {
namespace {

bool Showing(const GameObject* o) {
    return o != nullptr && o->activeInHierarchy();
}
bool Showing(const Button* b) {
    return b != nullptr && b->gameObject().activeInHierarchy();
}

template <class Fn>
void ForEachLine(Fn fn) {
    GameScript* gs = GameScript::Instance;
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
    }
    return "?";
}

Autoplayer::Autoplayer() {
    offers_.reserve(256);
}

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
                continue;
            }
            if (st->level < st->LevelLimit() && Showing(st->speedBt))
                offers_.push_back({K::StationSpeed, &line, st, 0, st->GetSpeedPrice()});
            for (size_t lane = 0; lane < st->subMachineList.size(); ++lane) {
                const auto& sm = st->subMachineList[lane];
                if (sm.level + 1 > sm.maxLevel || !Showing(sm.unlockBt)) continue;
                // A button on its free-upgrade face starts a video, not a purchase.
                if (Showing(sm.unlockBt->gameObject().child(1))) continue;
                offers_.push_back(
                    {K::SubMachine, &line, st, static_cast<int>(lane), sm.GetPrice()});
            }
        }
    });
}

const std::vector<Purchase>& Autoplayer::Offers() {
    Collect();
    return offers_;
}

bool Autoplayer::BuyCheapest(float coins, Purchase& bought) {
    Collect();
    const Purchase* best = nullptr;
    for (const Purchase& p : offers_) {
        if (static_cast<float>(p.price) <= coins && (best == nullptr || p.price < best->price))
            best = &p;
    }
    GameManager* wallet = GameManager::Instance;
    if (best == nullptr || wallet == nullptr) return false;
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
    }
    bought = *best;
    // Free offers cost nothing, so the level tells whether a zero-price purchase happened.
    return wallet->coinCount < before || best->price == 0;
}

std::string Autoplayer::Describe(const Purchase& p) {
    using K = Purchase::Kind;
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
