// A session restarted on an imported save plays that save: the old run's quit and teardown,
// which save the wallet, must not write over it.
#include "sim/game_session.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/saved_keys.h"
#include "platform/sqlite_preference_store.h"

namespace fw::sim {
namespace {

constexpr float kStep = 1.0f / 60.0f;

TEST(GameSession, RestartPlaysTheImportedSaveFromScratch) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("fillworks-session-test-" +
                      std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(dir);
    {
        SessionOptions options;
        options.dataDir = dir;
        options.remoteConfig = FW_ASSET_DIR "/config/remote.json";
        GameSession game(options);
        game.Start();
        for (int i = 0; i < 60; ++i) game.Step(kStep);
        ASSERT_NE(GameManager::Instance, nullptr);
        GameManager::Instance->coinCount = 77.0f;  // what the old run would save at its quit

        game.Restart({{std::string(keys::kCoinCount), 123456.0f}, {"imported", 1}});
        for (int i = 0; i < 30; ++i) game.Step(kStep);
        ASSERT_NE(GameManager::Instance, nullptr);
        EXPECT_GE(GameManager::Instance->coinCount, 123456.0f);
        EXPECT_LT(GameManager::Instance->coinCount, 124000.0f);
        game.Quit();
        game.host().prefs->Save();
    }
    auto reopened = platform::SqlitePreferenceStore::Open(dir / "prefs.db");
    EXPECT_EQ(reopened.store->GetInt("imported", 0), 1);
    EXPECT_GE(reopened.store->GetFloat(std::string(keys::kCoinCount), 0.0f), 123456.0f);
    reopened.store.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fw::sim
