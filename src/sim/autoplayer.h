// The simulator's player: it looks at the purchase signs of the factory on screen (machines, line
// fields, departments, upgrade rows, the next factory) and buys the cheapest one it can afford,
// through the same operations the sign buttons call.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime.h"

namespace fw {
class DepartmentScript;
class FactoryUnlockFieldScript;
class NewFactoryBtScript;
class ProductionLineScript;
class ProductionStationScript;
}  // namespace fw

namespace fw::sim {

struct Purchase {
    enum class Kind {
        Lane,
        LineSpeed,
        Station,
        StationSpeed,
        SubMachine,
        Field,
        Department,
        Upgrade,
        Factory
    };
    Kind kind = Kind::Lane;
    ProductionLineScript* line = nullptr;
    ProductionStationScript* station = nullptr;
    int lane = 0;  // SubMachine: the head; Upgrade: the row
    int price = 0;
    FactoryUnlockFieldScript* field = nullptr;
    DepartmentScript* department = nullptr;
    int category = 0;  // Upgrade
    NewFactoryBtScript* factory = nullptr;
};

const char* KindName(Purchase::Kind kind);

class Autoplayer {
public:
    Autoplayer();

    // Every purchase whose sign is on show and not at its limit, in scene order.
    const std::vector<Purchase>& Offers();
    // Buys the cheapest offer within `coins` (the first of equal prices); false when none is
    // affordable or the purchase did not go through.
    bool BuyCheapest(float coins, Purchase& bought);
    // "line 0 Bottler head 2 level 3": the purchase as a player would name it, after buying.
    static std::string Describe(const Purchase& p);
    // The last BuyCheapest found something within the coins (bought or not).
    bool anyAffordable() const { return anyAffordable_; }
    // Offers the last BuyCheapest found, affordable or not: 0 when nothing is left to buy here.
    size_t offersSeen() const { return offers_.size(); }
    // Watches every rewarded video on offer through its button's operation; the number started.
    // Nothing is tapped while a video plays or none is ready, as a player would wait.
    int WatchOfferedVideos();
    // Collects the offline income when its popup is open (without a video); true when it did.
    bool TakeOfflineOffer();
    // Goes into a bought factory whose floor has lines, through its button; true when it did.
    bool EnterBoughtFactory();
    // Leaves for the next bought factory, as the change-factory button or the door does.
    void GoToNextFactory();
    // Off: never starts a video, not even through a purchase button drawn to sell for one.
    void SetWatchVideos(bool watch) { watchVideos_ = watch; }

private:
    void Collect();
    void CollectProgress();
    bool VideoReady() const;
    std::vector<Purchase> offers_;
    std::vector<NewFactoryBtScript*> factoryButtons_;
    bool anyAffordable_ = false;
    bool watchVideos_ = true;
};

// The levels of everything the player can buy in the running factory, by a stable name
// ("line0.lanes", "line0.Bottler.head2", ...), in scene order.
std::vector<std::pair<std::string, int>> PurchaseLevels();

}  // namespace fw::sim
