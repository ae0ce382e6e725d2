// The game controller of a factory scene: effective game speed, income and price factors, the
// timed boosts and other rewards, the refresh of every purchase button, factory switching,
// cross-factory and offline income, and the analytics event operations.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene_links.h"
#include "engine/component.h"

namespace fw {

class ProductionLineScript;
class FactoryUnlockFieldScript;
class DepartmentScript;
class SubMachine;

class GameScript : public Component {
public:
    static constexpr int kIncomeBoost = 0;
    static constexpr int kSpeedBoost = 1;
    static constexpr float kBoostFactor = 1.5f;
    // Camera x handed to the next scene when leaving any factory but scene index 2.
    static constexpr float kHandOverCamX = -9.5f;

    GameScript();

    int sceneIdx = 0;
    static inline GameScript* Instance = nullptr;
    // Slot i holds the line with line index i; empty slots stay null.
    std::vector<ProductionLineScript*> productionLines;
    int totalProductCount = 3;
    float gameSpeed = 1.0f;
    float incomeMultiply = 1.0f;
    float priceMultiply = 1.0f;
    std::array<bool, 2> activeBoost{};

private:
    std::array<double, 2> activeBoostCounter{};  // double: frames of any length add up alike
    float rwBoostTime = 60.0f;
    float igu_gs_multiply = 1.0f;
    float igu_gs_add = 0.0f;
    float igu_inc_multiply = 1.0f;
    float igu_inc_add = 0.0f;

public:
    int level = 1;

private:
    float offlineIncomeVal = 0.0f;

public:
    std::vector<FactoryUnlockFieldScript*> unlockFactroyScriptList;
    std::vector<DepartmentScript*> departmentScriptList;

private:
    std::array<std::string, 9> trackerLevelEvents;

public:
    std::vector<SubMachine*> upgRwBt_suitableList;
    float camOffsetX = -5.95f;

    // The scene around the controller, bound by the scene's builder; while unbound the
    // controller reaches nothing outside core.
    HudView* hud = nullptr;
    SceneActions* scene = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    float GetGameSpeed() const;
    float GetIncomeMultiply() const;
    float GetPriceMultiply() const { return priceMultiply; }

    void ApplyIngameUpg();
    // Reward kinds: 0 income boost, 1 speed boost, 2 free sub-machine level, 3 doubled offline
    // income, 4 free in-game upgrade.
    void ActivateBoost(int type);
    void UpdateButtons();
    // Item payouts come many to a frame while a line moves the items of every line; inside such
    // a batch they ask for one refresh, run when the batch ends.
    void BeginButtonBatch() { ++buttonBatch_; }
    void EndButtonBatch();
    bool InButtonBatch() const { return buttonBatch_ > 0; }
    // Refreshes the buttons now, or at the end of the current batch.
    void UpdateButtonsSoon();
    void GoToProduct(int lineIdx);
    void ChangeFactory(bool setPrevcam);

    // Cross-factory and offline income.
    void OtherSceneIncome();
    void CheckOfflineIncome();
    void OfflineIncomeBtClick(bool is2x);

    // The sub-machine button to offer as a free upgrade for a video, or nullptr: the second
    // most expensive of the bought, still upgradable sub-machines on lines whose next lane the
    // player cannot yet afford; none with fewer than two such sub-machines.
    Button* FindSuitableUpgBt();

    // Analytics events, all sent with the player level.
    void EventProductUnlock(int productType);
    void EventDptUnlock(int dptType);
    void EventIngameUpgrade(int upgType, int idx, int lvl);
    void EventLineUnlock(int productType, int line);
    void EventLineSpeed(int productType, int lineLevel);
    void EventMachine(int productType, int machineType, std::string_view machineName,
                      int stationLevel);
    void EventMachineHead(int productType, int machineType, int line, int headLevel);
    void NewFactoryEvent();

    // Read-only views of the private state, for tools and tests.
    double boostTimeLeft(int i) const { return activeBoostCounter[i]; }
    float boostDuration() const { return rwBoostTime; }
    float offlineIncome() const { return offlineIncomeVal; }
    const std::array<std::string, 9>& attributionTokens() const { return trackerLevelEvents; }

    // Whole hours from 1 January 2023 00:00 UTC to `utcSeconds` (seconds since 1970).
    static int HoursSinceOrigin(double utcSeconds);

private:
    int buttonBatch_ = 0;
    bool buttonsDue_ = false;

    void SaveIncome();
    void SendEvent(std::string_view name);
};

}  // namespace fw
