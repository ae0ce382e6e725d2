// A scene for core alone: records, in order, every call the game controller and the wallet make
// on their links, and answers with what a case sets.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/scene_links.h"

namespace fw::test {

class RecordingScene final : public HudView, public SceneActions {
public:
    std::vector<std::string> calls;
    // Boost bars change every frame, so they are kept apart from the calls.
    std::array<float, 2> boostFill{-1.0f, -1.0f};
    // Answers.
    Button* offer = nullptr;
    UpgradeFactors upgrades;  // added on every AddUpgrades

    void ShowCoins(std::string_view text) override { Note("ShowCoins {}", text); }
    void ShowPurchase(float before, float after) override {
        Note("ShowPurchase {} {}", before, after);
    }
    void ShowIncome(std::string_view text) override { Note("ShowIncome {}", text); }
    void ShowBoost(int type, bool shown) override { Note("ShowBoost {} {}", type, shown); }
    void ShowBoostTime(int type, float fill) override { boostFill[type] = fill; }
    void ShowOfflineIncome(std::string_view amount) override {
        Note("ShowOfflineIncome {}", amount);
    }
    void ShowFactoryButtons(int sceneIdx) override { Note("ShowFactoryButtons {}", sceneIdx); }

    void UpdateButtons(GameScript&) override { calls.emplace_back("UpdateButtons"); }
    void MoveFactoryCamera(ProductionLineScript&, float offsetX) override {
        Note("MoveFactoryCamera {}", offsetX);
    }
    Button* FindSuitableUpgBt(GameScript&, float coins) override {
        Note("FindSuitableUpgBt {}", coins);
        return offer;
    }
    void ShowRewardButtons() override { calls.emplace_back("ShowRewardButtons"); }
    void OfferDoubleOfflineIncome() override { calls.emplace_back("OfferDoubleOfflineIncome"); }
    void GiveFreeSubMachineLevel() override { calls.emplace_back("GiveFreeSubMachineLevel"); }
    void GiveFreeIngameUpgrade() override { calls.emplace_back("GiveFreeIngameUpgrade"); }
    void SetupUpgrades() override { calls.emplace_back("SetupUpgrades"); }
    void AddUpgrades(UpgradeFactors& factors) override {
        calls.emplace_back("AddUpgrades");
        factors.speedMultiply += upgrades.speedMultiply - 1.0f;
        factors.speedAdd += upgrades.speedAdd;
        factors.incomeMultiply += upgrades.incomeMultiply - 1.0f;
        factors.incomeAdd += upgrades.incomeAdd;
    }

    // The calls since the last Take, which then starts a fresh record.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

private:
    template <class... Args>
    void Note(fmt::format_string<Args...> format, Args&&... args) {
        calls.push_back(fmt::format(format, std::forward<Args>(args)...));
    }
};

}  // namespace fw::test
