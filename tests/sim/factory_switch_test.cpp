// End to end across factories: an autoplayed game buys and enters the second factory; back on
// the same save, the first factory's recorded income keeps paying while the second is on screen.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "content/factory_builder.h"
#include "core/game_manager.h"
#include "core/game_script.h"
#include "core/scene_helper_script.h"
#include "sim/game_session.h"
#include "sim/simulator.h"

namespace fw::sim {
namespace {

constexpr float kStep = 1.0f / 60.0f;

class FactorySwitchTest : public ::testing::Test {
protected:
    FactorySwitchTest() {
        dir_ = std::filesystem::temp_directory_path() /
               ("fillworks-switch-test-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // Cheap prices and rich items: the long road to the second factory in a few minutes.
        remote_ = dir_ / "remote.json";
        std::ofstream(remote_) << R"({"pricemultiply": 0.01, "incomemultiply": 20,
                                     "upgrwincomepopup": 0, "upgrwspeedpopup": 0})";
    }
    ~FactorySwitchTest() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_, remote_;
};

TEST_F(FactorySwitchTest, SecondFactoryBoughtEnteredAndTheFirstKeepsPaying) {
    SimOptions options;
    // The player buys one thing a second, and the first factory holds some six hundred cheaper
    // things than the second.
    options.seconds = 700.0;
    options.autoplay = sim::Profile::Greedy;
    options.dataDir = dir_;
    options.remoteConfig = remote_;
    const SimReport report = RunSimulation(options);
    ASSERT_TRUE(report.milestones.factory[0].has_value()) << "the second factory was not bought";

    SceneHelperScript::ResetForNewRun();
    SessionOptions session;
    session.dataDir = dir_;
    session.remoteConfig = remote_;
    auto game = std::make_unique<GameSession>(session);
    game->Start();
    for (int i = 0; i < 30; ++i) game->Step(kStep);
    ASSERT_EQ(game->runtime().activeSceneIndex(), 1);
    const float firstRecord = SceneHelperScript::sceneIncomes[0];
    EXPECT_GT(firstRecord, 0.0f) << "the first factory left no income record";

    // Through the change-factory button's operation, as the player goes.
    GameScript::Instance->ChangeFactory(true);
    for (int i = 0; i < 30; ++i) game->Step(kStep);
    ASSERT_EQ(game->runtime().activeSceneIndex(), 2);
    ASSERT_NE(GameManager::Instance, nullptr);

    // Stop the second factory's own lines, so what comes in is the other factories' records.
    for (int line = 3; line < 6; ++line) {
        if (GameObject* root = game->runtime().Find(content::LineRootName(line)))
            root->SetActive(false);
    }
    float others = 0.0f;
    for (int i = 0; i < SceneHelperScript::kFactoryCount; ++i)
        if (i != 1) others += SceneHelperScript::sceneIncomes[i];
    ASSERT_GE(others, firstRecord);
    const float before = GameManager::Instance->coinCount;
    for (int i = 0; i < 10 * 60; ++i) game->Step(kStep);
    const float gained = GameManager::Instance->coinCount - before;
    const float speed = GameScript::Instance->gameSpeed;
    // One payment per 1/speed seconds; a frame of slack at either end of the ten seconds.
    EXPECT_GE(gained, others * (10.0f * speed - 1.0f));
    EXPECT_LE(gained, others * (10.0f * speed + 1.0f));
    // The session holds the save folder until it ends.
    game.reset();
    SceneHelperScript::ResetForNewRun();

    // A maker's start straight into the second factory (`play --scene 2`) still goes through
    // the start scene, so the first factory's record is there and keeps paying.
    {
        GameSession direct(session);
        direct.Start(2);
        for (int i = 0; i < 30; ++i) direct.Step(kStep);
        EXPECT_EQ(direct.runtime().activeSceneIndex(), 2);
        EXPECT_FLOAT_EQ(SceneHelperScript::sceneIncomes[0], firstRecord);
    }
    SceneHelperScript::ResetForNewRun();
}

}  // namespace
}  // namespace fw::sim
