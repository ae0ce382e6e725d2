// Departments and in-game upgrades are saved by type and category alone: with the shipped
// layouts, what the player buys in the second factory must not turn up in the first.
#include <gtest/gtest.h>

#include "content/scenes.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "progression/department_script.h"
#include "progression/in_game_upgrade_system.h"
#include "runtime_world.h"
#include "ui/ui_manager.h"

namespace fw::sim {
namespace {

class FactoryProgressKeysTest : public ::testing::Test, protected test::RuntimeWorld {
protected:
    FactoryProgressKeysTest() : RuntimeWorld(7) { rt().SetBuildList(content::BuildList()); }

    void Open(int buildIndex) {
        rt().LoadScene(buildIndex);
        Step(12);
        ASSERT_EQ(GameScript::Instance->sceneIdx, buildIndex - 1);
    }
    // The scene's department of the lowest type: the first one a player meets.
    static DepartmentScript* FirstDepartment() {
        for (DepartmentScript* d : GameScript::Instance->departmentScriptList) {
            if (d != nullptr) return d;
        }
        return nullptr;
    }
    // Buys the department and the first upgrade of its category, as their buttons do.
    static void BuyDepartmentAndUpgrade(DepartmentScript& d) {
        GameManager::Instance->addCoin(1.0e9f);
        d.UnlockDepartmant(true);
        ASSERT_TRUE(d.isUnlocked);
        InGameUpgradeSystem* system = InGameUpgradeSystem::Instance;
        system->ShowUpgradePanel(d.type);
        system->UpgBtClick(0, false);  // the first row always sells for money
        UIManager::Instance->inGameUpgradePanel->SetActive(false);
        UIManager::Instance->BlockPopup(false);
    }
    // Bought departments and the levels of their categories' upgrades in the running factory.
    struct Progress {
        int bought = 0;
        int levels = 0;
    };
    static Progress DepartmentProgress() {
        Progress p;
        const InGameUpgradeSystem* system = InGameUpgradeSystem::Instance;
        for (const DepartmentScript* d : GameScript::Instance->departmentScriptList) {
            if (d == nullptr) continue;
            p.bought += d->isUnlocked ? 1 : 0;
            for (const auto& u : system->upgrades[static_cast<size_t>(d->type)].upgradeDatas)
                p.levels += u.level;
        }
        return p;
    }
};

TEST_F(FactoryProgressKeysTest, PurchasesInTheSecondFactoryStayOutOfTheFirst) {
    Open(1);
    DepartmentScript* first = FirstDepartment();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->type, 1);
    BuyDepartmentAndUpgrade(*first);

    Open(2);
    EXPECT_EQ(DepartmentProgress().bought, 0) << "the first factory's department shows here";
    EXPECT_EQ(DepartmentProgress().levels, 0) << "the first factory's upgrade shows here";
    DepartmentScript* second = FirstDepartment();
    ASSERT_NE(second, nullptr);
    BuyDepartmentAndUpgrade(*second);
    const int secondType = second->type;

    Open(1);
    const Progress back = DepartmentProgress();
    EXPECT_EQ(back.bought, 1);
    EXPECT_EQ(back.levels, 1);
    EXPECT_TRUE(FirstDepartment()->isUnlocked);
    EXPECT_EQ(InGameUpgradeSystem::Instance->upgrades[1].upgradeDatas[0].level, 1);

    // And the second factory kept its own.
    Open(2);
    EXPECT_EQ(FirstDepartment()->type, secondType);
    EXPECT_EQ(DepartmentProgress().bought, 1);
    EXPECT_EQ(DepartmentProgress().levels, 1);
}

}  // namespace
}  // namespace fw::sim
