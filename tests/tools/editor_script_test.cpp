// The development key: one tap on every open sub-machine button of the non-final stations.
#include "tools/editor_script.h"

#include <string>

#include <gtest/gtest.h>

#include "production/production_fixture.h"
#include "tools/creative_script.h"

namespace fw {
namespace {

using test::ProductionWorld;

// Builds a small world with one line, an ordinary station, a final station and an EditorScript,
// then checks which sub-machines get a level from a key press or from a direct UnlockAll call.
// Build has to run first in every case, since it fills the pointers the other helpers and checks
// use. A case then sets the balance, acts, and compares levels and money. The gate cases reuse the
// same world and vary only the remote switch and the capture panel.
class EditorScriptTest : public ::testing::Test {
protected:
    // The makers' tools are on unless a case says otherwise.
    void Build(bool specPanel = true, int capturePanel = -1) {
        world.remote().Set("spec_panel", specPanel);
        world.prefs().SetInt(keys::kFp, 1);
        world.prefs().SetInt(keys::Pl(0), 3);  // lanes 0..2 open
        world.Build([&] {
            world.MakeCore(true);
            line = &world.MakeLine();
            station = &world.MakeStation(*line, -2.0f);
            final = &world.MakeStation(*line, -4.0f, "capper");
            final->isFinalStation = true;
            editor = &world.Object("editor").AddComponent<EditorScript>();
            // -1: the scene has no capture panel; 0 and 1: it has one, hidden or shown.
            if (capturePanel >= 0) {
                world.Object("capture", nullptr, capturePanel == 1).AddComponent<CreativeScript>();
            }
        });
        world.RunSeconds(0.6f);
    }
    // A level of -1 means not bought; the first purchase brings it to 0 and the next to 1.
    int Level(const ProductionStationScript* st, int lane) const {
        return st->subMachineList[lane].level;
    }
    // The key is only queued as input, so one frame step must follow for the script to react to
    // it.
    void Press(int key) {
        world.rt().input().PressKey(key);
        world.Step();
    }

    ProductionWorld world;
    ProductionLineScript* line = nullptr;
    ProductionStationScript* station = nullptr;
    ProductionStationScript* final = nullptr;
    EditorScript* editor = nullptr;
};

TEST_F(EditorScriptTest, KeyABuysOneLevelOfEveryOpenSubMachine) {
    Build();
    world.wallet->coinCount = 10000.0f;
    int price = 0;
    // Summed before the press, because these are the prices that the press will charge.
    for (int lane = 0; lane < 3; ++lane) price += station->subMachineList[lane].GetPrice();
    const int finalLevels[] = {Level(final, 0), Level(final, 1)};

    // Another key must do nothing, or the check after 'a' would prove little.
    Press('b');
    EXPECT_EQ(Level(station, 0), 0);
    Press('a');
    EXPECT_EQ(Level(station, 0), 1);
    EXPECT_EQ(Level(station, 1), 0);
    EXPECT_EQ(Level(station, 2), 0);
    EXPECT_EQ(Level(station, 3), -1) << "a closed lane has no button";
    EXPECT_EQ(Level(station, 4), -1);
    EXPECT_FLOAT_EQ(world.wallet->coinCount, 10000.0f - static_cast<float>(price));
    EXPECT_EQ(Level(final, 0), finalLevels[0]);
    EXPECT_EQ(Level(final, 1), finalLevels[1]);

    // Without the money, a press buys nothing.
    world.wallet->coinCount = 0.0f;
    // Lane 0 is at level 1 by now and must stay there with an empty wallet.
    Press('a');
    EXPECT_EQ(Level(station, 0), 1);
}

TEST_F(EditorScriptTest, AButtonMarkedForAFreeUpgradePlaysItsVideoInstead) {
    Build();
    world.wallet->coinCount = 10000.0f;
    ProductionStationScript::SubMachine& lane1 = station->subMachineList[1];
    // The button's second child is the free-upgrade mark. With it on, lane 1 stays at -1 and the
    // advert side is told the station and lane, while lanes 0 and 2 are bought as usual.
    lane1.unlockBt->gameObject().child(1)->SetActive(true);
    editor->UnlockAll();
    EXPECT_EQ(lane1.level, -1);
    EXPECT_EQ(world.ads->upgRewardStation, station);
    EXPECT_EQ(world.ads->upgRewardLine, 1);
    EXPECT_EQ(Level(station, 0), 1);
    EXPECT_EQ(Level(station, 2), 0);
}

struct GateCase {
    const char* what;
    bool specPanel;
    int capturePanel;
    bool buys;
};

class EditorKeyGateTest : public EditorScriptTest,
                          public ::testing::WithParamInterface<GateCase> {};

TEST_P(EditorKeyGateTest, TheKeyBuysOnlyWhereTheMakersToolsAreOn) {
    const GateCase& c = GetParam();
    Build(c.specPanel, c.capturePanel);
    world.wallet->coinCount = 10000.0f;
    Press('a');
    EXPECT_EQ(Level(station, 0), c.buys ? 1 : 0);
    // The balance must be untouched exactly when no purchase is expected.
    EXPECT_EQ(world.wallet->coinCount == 10000.0f, !c.buys);
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Gate, EditorKeyGateTest,
                         ::testing::Values(GateCase{"player", false, -1, false},
                                           GateCase{"captureHidden", false, 0, false},
                                           GateCase{"captureShown", false, 1, true},
                                           GateCase{"remoteSwitch", true, -1, true},
                                           GateCase{"remoteSwitchCaptureHidden", true, 0, true}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace fw
