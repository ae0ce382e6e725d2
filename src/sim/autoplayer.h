// The simulator's player: it looks at the purchase signs of the factory on screen and buys the
// cheapest one it can afford, through the same operations the sign buttons call.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime.h"

namespace fw {
class ProductionLineScript;
class ProductionStationScript;
}  // namespace fw

namespace fw::sim {

struct Purchase {
    enum class Kind { Lane, LineSpeed, Station, StationSpeed, SubMachine };
    Kind kind = Kind::Lane;
    ProductionLineScript* line = nullptr;
    ProductionStationScript* station = nullptr;
    int lane = 0;
    int price = 0;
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

private:
    void Collect();
    std::vector<Purchase> offers_;
};

// The levels of everything the player can buy in the running factory, by a stable name
// ("line0.lanes", "line0.Bottler.head2", ...), in scene order.
std::vector<std::pair<std::string, int>> PurchaseLevels();

}  // namespace fw::sim
