// The record that outlives scene loads: loading, capping and surviving.
#include "core/scene_helper_script.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/test_services.h"

namespace fw {
namespace {

// Checks how the best income of each factory scene is loaded from the preferences into static
// fields, and that the object holding the script outlives a scene load. The cases write the
// records first and then call Build, which creates the script and steps the world once, so that
// loading sees them. Results are checked both in the static fields and in the store.
class SceneHelperScriptTest : public ::testing::Test {
protected:
    void Build() {
        world.Build([&] { world.With<SceneHelperScript>("sceneHelper"); });
        world.Step();
    }
    test::GameWorld world;
};

// Build is not called here, so these are the values in place before any script has loaded.
TEST_F(SceneHelperScriptTest, StartsWithTheBuiltInValues) {
    EXPECT_FALSE(SceneHelperScript::prevCam);
    EXPECT_EQ(SceneHelperScript::sceneIncomes, (std::array<float, 4>{}));
    EXPECT_EQ(SceneHelperScript::sceneIncomeLimits,
              (std::array<float, 4>{30000.0f, 400000.0f, 800000.0f, 1500000.0f}));
}

TEST_F(SceneHelperScriptTest, LoadsTheRecordsAndClearsThoseAboveTheirCap) {
    struct Case {
        float stored, loaded;
    };
    // Factory scene index -> stored record and the record after loading.
    const Case cases[4] = {
        {40000.0f, 0.0f}, {400000.0f, 400000.0f}, {123.5f, 123.5f}, {1500001.0f, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        world.prefs().SetFloat("scene_inc" + std::to_string(i), cases[i].stored);
    }
    Build();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(SceneHelperScript::sceneIncomes[i], cases[i].loaded) << "factory " << i;
        // The -1 default tells a record written back as 0 from a key that is absent.
        EXPECT_EQ(world.prefs().GetFloat("scene_inc" + std::to_string(i), -1.0f), cases[i].loaded);
    }
}

TEST_F(SceneHelperScriptTest, DamagedRecordsReadAsZeroInMemoryAndInTheStore) {
    // A NaN left in the store would never be beaten by a new record.
    const float stored[4] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), -3.0f};
    for (int i = 0; i < 4; ++i) world.prefs().SetFloat("scene_inc" + std::to_string(i), stored[i]);
    Build();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(SceneHelperScript::sceneIncomes[i], 0.0f) << "factory " << i;
        EXPECT_EQ(world.prefs().GetFloat("scene_inc" + std::to_string(i), -1.0f), 0.0f);
    }
}

TEST_F(SceneHelperScriptTest, RecordAtTheCapStays) {
    world.prefs().SetFloat("scene_inc0", 30000.0f);
    Build();
    EXPECT_EQ(SceneHelperScript::sceneIncomes[0], 30000.0f);
}

TEST_F(SceneHelperScriptTest, ObjectSurvivesSceneLoads) {
    // Two empty scene builders give LoadScene(1) a valid index without adding objects of their
    // own.
    world.rt().SetBuildList({[](Runtime&) {}, [](Runtime&) {}});
    Build();
    // An ordinary object serves as the control: it must vanish in the same load that the helper
    // survives.
    world.Build([&] { world.Object("factoryObject"); });
    world.rt().LoadScene(1);
    world.Step();
    EXPECT_NE(world.rt().Find("sceneHelper"), nullptr);
    EXPECT_EQ(world.rt().Find("factoryObject"), nullptr);
}

}  // namespace
}  // namespace fw
