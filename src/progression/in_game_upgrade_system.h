// The in-game upgrades of a factory: categories of income and game-speed upgrades with levels.
// Skeleton: the records are complete (the game controller turns them into its factors); the
// panel logic grows with the upgrade feature.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"

namespace fw {

class InGameUpgradeSystem : public Component {
public:
    enum class UpgradeAffects { Income = 0, GameSpeed = 1 };
    enum class UpgradeOperation { Add = 0, Multiply = 1 };

    struct UpgradeData {
        UpgradeAffects upgradeAffects = UpgradeAffects::Income;
        UpgradeOperation upgradeOperation = UpgradeOperation::Add;
        float affectingStep = 0.0f;
        int level = 0;
    };

    struct UpgradeCategory {
        std::vector<UpgradeData> upgradeDatas;
    };

    static inline InGameUpgradeSystem* Instance = nullptr;

    std::vector<UpgradeCategory> upgrades;
    int activeRwIdx = -1;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    void Setup() {}
    void UpdateBts() {}
    void CheckNotifications() {}
    void UpgBtClick(int idx, bool claimRw) {}
};

}  // namespace fw
