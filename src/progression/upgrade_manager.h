// A generic list of purchasable levels drawn into the interface manager's upgrade panel; buying
// takes money and raises a stored level, nothing in the factory reads it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace fw {

class UpgradeManager : public Component {
public:
    static inline UpgradeManager* Instance = nullptr;

    class UpgradeData {
    public:
        int type = 0;  // suffix of the saved key
        int level = -1;
        int maxLevel = 5;
        bool fixedPrice = false;  // false: the price grows with the level
        int price = -1;
        bool isTemp = false;  // kept in memory only, never loaded or stored

        // `price`, or `price` x (level + 1) for a growing price.
        int GetPrice() const;
        void LoadLevel();
        // lvl > 0 sets the level, 0 raises it by one, below 0 lowers it by one down to 0.
        void SetLevel(int lvl);
        // key + type: the saved key of this entry.
        std::string SaveKey() const;
        std::string_view keyPrefix() const { return key; }

    private:
        std::string key = "upg_";
    };

    std::vector<UpgradeData> upgradeList;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Reloads every level and refreshes the rows of the upgrade panel.
    void DrawButtons();
    // Buys one level of entry i when affordable; the panel's row i + 1 is bound to it.
    void upgradeBtClick(int i);
};

}  // namespace fw
