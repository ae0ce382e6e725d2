// The autoplayer shops beyond the machines: line fields, departments, in-game upgrades and the
// next factory, each through the operation its button calls.
#include "sim/autoplayer.h"

#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "content/scenes.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "core/scene_helper_script.h"
#include "engine/runtime.h"
#include "platform/service_host.h"
#include "progression/in_game_upgrade_system.h"
#include "ui/ui_manager.h"

namespace fw::sim {
namespace {

constexpr float kStep = 1.0f / 60.0f;

TEST(AutoplayerTest, BuysFieldsDepartmentsUpgradesAndTheNextFactory) {
    auto host = platform::MakeMemoryServiceHost(7);
    SceneHelperScript::ResetForNewRun();
    auto rt = std::make_unique<Runtime>(host->services());
    rt->SetBuildList(content::BuildList());
    rt->LoadScene(1);
    for (int i = 0; i < 6; ++i) rt->Step(kStep);

    GameManager::Instance->addCoin(2.0e9f);
    Autoplayer player;
    std::set<Purchase::Kind> kinds;
    Purchase bought;
    // Plenty of money: every kind of offer comes up before the shop runs dry.
    for (int i = 0; i < 3000 && GameManager::Instance != nullptr; ++i) {
        if (player.BuyCheapest(GameManager::Instance->coinCount, bought)) {
            kinds.insert(bought.kind);
            EXPECT_NE(Autoplayer::Describe(bought), "?");
            // The purchase left no popup open behind it.
            if (bought.kind == Purchase::Kind::Upgrade) {
                EXPECT_FALSE(UIManager::Instance->inGameUpgradePanel->activeSelf());
            }
            if (bought.kind == Purchase::Kind::Factory) break;
        }
        for (int f = 0; f < 4; ++f) rt->Step(kStep);
    }
    using K = Purchase::Kind;
    for (K k : {K::Field, K::Department, K::Upgrade, K::Factory})
        EXPECT_TRUE(kinds.count(k)) << KindName(k);
    EXPECT_GT(GameScript::Instance->GetIncomeMultiply(), 1.0f);
    rt.reset();
    SceneHelperScript::ResetForNewRun();
}

}  // namespace
}  // namespace fw::sim
