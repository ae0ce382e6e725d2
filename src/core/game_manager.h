// The wallet of a factory scene: the balance shared by all factories, its counter, the income
// measurement and the income records, the level-flow keys, and int preference helpers.
#pragma once

#include <string_view>

#include "engine/component.h"

namespace fw {

class HudView;
class Runtime;
class Transform;

// Money actually moved in and out over the run, across scenes; read by reports.
struct WalletLedger {
    double earned = 0.0;
    double spent = 0.0;
};
// The ledger of a run: kept by its runtime, so every run starts from nothing.
WalletLedger& Ledger(Runtime& runtime);

class GameManager : public Component {
public:
    static inline GameManager* Instance = nullptr;

    float coinCount = 0.0f;
    int keyCount = 0;
    float incomeRate = 0.0f;
    // Value credited on this factory since the last measurement.
    float lastRate = 0.0f;
    static inline int firstLevelIndex = 1;
    // Where the balance and the income rate are shown, bound by the scene's builder.
    HudView* hud = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Pays in (positive) or out (negative); never refuses, the balance stops at 0.
    // `target` is accepted for the callers' sake and not used.
    void addCoin(float amount, Transform* target = nullptr);
    // The live wallet's balance; 0 without a wallet, so nothing looks affordable.
    static float Coins();
    // Pays `price` from the live wallet when its balance covers it; otherwise (or without a
    // wallet) pays nothing and answers false.
    static bool TryPay(int price);
    void updateCoinUI();
    // Called once per cycle of the driving line's clock 0 (two units of game time).
    void CalcIncomeRate();
    void addKey();
    void useKeys();

    static void setPref(std::string_view key, int val);
    static int getPref(std::string_view key);
};

}  // namespace fw
