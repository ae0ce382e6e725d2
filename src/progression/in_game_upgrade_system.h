// The in-game upgrades of a factory: categories of permanent income and game-speed upgrades, the
// panel that sells one category at a time (some rows for a rewarded video instead of money) and
// the attention markers of the upgrade button, the office button and the departments.
//
// Scene contract:
//   upgrades[0]          the factory's own category, opened by the heads-up upgrade button
//   upgrades[k], k >= 1  the category of the department of type k, opened by its building;
//                        GameScript::departmentScriptList holds that department at position k-1.
//                        Each factory has its own department types, so the categories of the
//                        other factories' types stay empty and their list entries null.
//   UIManager elements:
//     inGamePanels, inGameCloseBt  shown when a category opens; the close button hides
//                        inGameUpgradePanel and calls UIManager::BlockPopup(false)
//     inGameUpgHeader    Image coloured with the category's `color`; child 0 carries the Text
//                        that shows its `title`
//     inGameUpgContainer RectTransform whose height becomes rows x 220 + 20 (width kept); child
//                        p is row p, an IncomeUpgBtScript with idx = p (row layout in
//                        income_upg_bt_script.h); at least as many rows as the largest category
//     inGameUpgradePanel the panel, shown last
//     upgradeBt, officeButton  child 2 of each is its attention marker
// Saved key: "inupg_" + category + "_" + upgrade index, the upgrade's level.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/render.h"

namespace fw {

class IncomeUpgBtScript;

class InGameUpgradeSystem : public Component {
public:
    enum class UpgradeAffects { Income = 0, GameSpeed = 1 };
    enum class UpgradeOperation { Add = 0, Multiply = 1 };

    // Row height of the panel and the margin below the last row, in reference pixels.
    static constexpr float kRowHeight = 220.0f;
    static constexpr float kRowMargin = 20.0f;
    // Rewarded rows offered per opening of a category at most.
    static constexpr int kMaxRewardedRows = 6;

    class UpgradeData {
    public:
        UpgradeAffects upgradeAffects = UpgradeAffects::Income;
        UpgradeOperation upgradeOperation = UpgradeOperation::Add;
        std::string upgText;
        std::string upgText2;
        std::string icon;  // sprite name
        float affectingStep = 0.0f;
        int maxLevel = 0;
        // Loaded from the store; whatever the scene holds is replaced at set-up.
        int level = 0;
        float priceStart = 0.0f;
        float stepPrice = 0.0f;

    private:
        int type = 0;
        int idx = 0;

    public:
        // Binds the record to category `t`, position `i`, and loads its level.
        void Setup(int t, int i);
        // (priceStart + stepPrice x level^2) x priceMultiply, nearest integer, ties to even.
        int GetPrice() const;
        float GetProgress() const;
        // No upper bound here: the buttons stop a purchase at maxLevel.
        void LevelUp();

        int category() const { return type; }
        int index() const { return idx; }
    };

    struct UpgradeCategory {
        // First, so a category can be written as {{upgrade, upgrade, ...}}.
        std::vector<UpgradeData> upgradeDatas;
        std::string title;
        Color color{1.0f};
    };

    std::vector<UpgradeCategory> upgrades;
    int activeUpg = 0;
    static inline InGameUpgradeSystem* Instance = nullptr;
    // Row waiting for its rewarded video; -1 when none.
    int activeRwIdx = -1;
    // Per category: something in it is affordable.
    std::vector<bool> notifications;

private:
    bool isSet = false;

public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Loads every level; called by the game controller's start before ApplyIngameUpg.
    void Setup();
    void ShowUpgradePanel(int type);
    // Refreshes the rows of the open panel; nothing while the panel is hidden.
    void UpdateBts();
    // Buys row `idx` of the open category, or starts its video when the row is rewarded;
    // `claimRw` grants the level of a watched video without payment.
    void UpgBtClick(int idx, bool claimRw);
    void ClaimRewarded();
    void CheckNotifications();

    bool setUp() const { return isSet; }
    // Row p of the panel (child p of inGameUpgContainer); nullptr when there is none.
    IncomeUpgBtScript* Row(int p) const;
};

}  // namespace fw
