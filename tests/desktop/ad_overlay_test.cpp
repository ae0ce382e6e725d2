// The advert overlay's close button, what it keeps from the game, and the banner strip.
#include "desktop/ad_overlay.h"

#include <optional>

#include <gtest/gtest.h>

namespace fw::desktop {
namespace {

// Drives the advert overlay with pointer presses while a simulated advert service plays a video or
// shows a banner. Capture returns true when the overlay keeps an event from the game, and the
// cases check this next to the result the service reports. Time passes only through Update on the
// service, so each case decides when a video ends.
class AdOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ads.Initialize(nullptr);
        // With an initial delay of zero, this update is enough to make adverts available before
        // the first case step.
        ads.Update(0.0f);
        overlay.SetScreenSize({540, 960});
    }
    void ShowRewarded() {
        ASSERT_TRUE(ads.IsRewardedAvailable());
        ads.ShowRewarded([this](platform::RewardedResult r) { result = r; });
    }
    bool Press(glm::vec2 down, glm::vec2 up) {
        // Both results are stored before they are combined, so the release is sent even when the
        // press was not captured.
        const bool a = overlay.Capture({PointerEvent::Kind::Down, down});
        const bool b = overlay.Capture({PointerEvent::Kind::Up, up});
        return a && b;
    }

    // The overlay holds a pointer to this service, so the service is declared first and destroyed
    // last.
    platform::SimulatedAdService ads{
        platform::SimulatedAdConfig{.initDelaySeconds = 0.0f, .rewardedPlaySeconds = 5.0f}};
    AdOverlay overlay{&ads};
    std::optional<platform::RewardedResult> result;
};

TEST_F(AdOverlayTest, ClosingEarlySkipsAndEveryPressStaysOutOfTheGame) {
    ShowRewarded();
    const glm::vec2 close = overlay.CloseButton().center();
    EXPECT_TRUE(Press({270, 480}, {270, 480}));
    EXPECT_TRUE(Press(close, {270, 480})) << "a press dragged off the button does not close";
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_TRUE(Press(close, close));
    // The result is checked after an update of zero seconds, so closing needs no playing time.
    ads.Update(0.0f);
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_EQ(result, platform::RewardedResult::Skipped);
    EXPECT_FALSE(overlay.Capture({PointerEvent::Kind::Down, {270, 480}})) << "gone with the video";
}

TEST_F(AdOverlayTest, WatchingToTheEndFinishes) {
    ShowRewarded();
    // 4.9 of 5 seconds keeps the video up; the next 0.2 pass its end.
    ads.Update(4.9f);
    EXPECT_TRUE(overlay.videoShowing());
    ads.Update(0.2f);
    EXPECT_EQ(result, platform::RewardedResult::Finished);
    EXPECT_FALSE(overlay.videoShowing());
}

TEST_F(AdOverlayTest, BannerTakesOnlyPressesOnItsStrip) {
    EXPECT_FALSE(Press({270, 20}, {270, 20})) << "no banner shown";
    ads.ShowBanner();
    const Rect strip = overlay.Banner();
    // The y axis points up, so the strip starts at the bottom edge.
    EXPECT_EQ(strip.min, glm::vec2(0, 0));
    EXPECT_EQ(strip.max.x, 540.0f);
    EXPECT_TRUE(Press(strip.center(), strip.center()));
    EXPECT_FALSE(Press({270, 480}, {270, 480}));
}

// On a notched phone the banner rests on the home bar's edge and matches the interface's own
// banner strip, and the close button stays clear of the notch.
TEST_F(AdOverlayTest, BannerAndCloseButtonKeepToTheSafeArea) {
    overlay.SetScreenSize({1170, 2532}, {.top = 141, .right = 0, .bottom = 102, .left = 0});
    // The smaller ratio wins: 1170 / 1080 is about 1.083 and 2289 / 1920 about 1.192, where 243 is
    // the top and bottom insets together. The strip is then 150 x 1.083 = 162.5 high and ends at
    // 264.5.
    const float canvasScale = std::min(1170.0f / 1080.0f, (2532.0f - 243.0f) / 1920.0f);
    const Rect strip = overlay.Banner();
    EXPECT_EQ(strip.min, glm::vec2(0, 102));
    EXPECT_FLOAT_EQ(strip.max.y, 102.0f + 150.0f * canvasScale);
    ShowRewarded();
    EXPECT_LE(overlay.CloseButton().max.y, 2532.0f - 141.0f);
}

}  // namespace
}  // namespace fw::desktop
