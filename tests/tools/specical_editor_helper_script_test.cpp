// The ten-tap gesture behind the remote switch: quick series, broken series and the switch.
#include "tools/specical_editor_helper_script.h"

#include <optional>

#include <gtest/gtest.h>

#include "core/test_services.h"

namespace fw {
namespace {

// A hidden tap area and the editor's panel root, with "spec_panel" set or absent.
class Gesture {
public:
    explicit Gesture(std::optional<bool> specPanel) {
        if (specPanel) world.remote().Set("spec_panel", *specPanel);
        world.Build([&] {
            panel = &world.Object("editorRoot", nullptr, false);
            helper = &world.With<SpecicalEditorHelperScript>("hiddenTapArea");
            helper->target = panel;
        });
        world.Step();
    }
    // Taps `count` times, `gap` seconds apart.
    void Taps(int count, float gap) {
        for (int i = 0; i < count; ++i) {
            helper->Click();
            world.RunSeconds(gap);
        }
    }

    test::GameWorld world;
    GameObject* panel = nullptr;
    SpecicalEditorHelperScript* helper = nullptr;
};

TEST(SpecicalEditorHelperScriptTest, TenQuickTapsOpenThePanelOnlyWhenTheRemoteSwitchAllows) {
    struct Case {
        std::optional<bool> specPanel;
        bool opens;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{false, false}, Case{true, true}}) {
        Gesture g(c.specPanel);
        EXPECT_EQ(g.helper->usable, c.opens);
        g.Taps(9, 0.45f);
        EXPECT_FALSE(g.panel->activeSelf());
        g.helper->Click();
        EXPECT_FALSE(g.panel->activeSelf()) << "shown by the next frame step";
        g.world.Step();
        EXPECT_EQ(g.panel->activeSelf(), c.opens);
        EXPECT_EQ(g.helper->clickCount, 0);
        EXPECT_FALSE(g.helper->checkSwipe);
        g.Taps(30, 0.1f);
        EXPECT_EQ(g.panel->activeSelf(), c.opens) << "more taps change nothing";
    }
}

TEST(SpecicalEditorHelperScriptTest, APauseOfHalfASecondBreaksTheSeries) {
    Gesture g(true);
    g.Taps(9, 0.1f);
    EXPECT_EQ(g.helper->clickCount, 9);
    g.world.RunSeconds(0.5f);
    EXPECT_EQ(g.helper->clickCount, 0);
    EXPECT_EQ(g.helper->timer, 0.0f);
    g.helper->Click();
    g.world.Step();
    EXPECT_EQ(g.helper->clickCount, 1) << "the count restarts";
    EXPECT_FALSE(g.panel->activeSelf());

    // Nine more quick taps make ten in the new series.
    g.Taps(9, 0.1f);
    EXPECT_TRUE(g.panel->activeSelf());
}

}  // namespace
}  // namespace fw
