// The advert overlay's close button, what it keeps from the game, and the banner strip.
#include "desktop/ad_overlay.h"

#include <optional>

#include <gtest/gtest.h>

namespace fw::desktop {
namespace {

class AdOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ads.Initialize(nullptr);
        ads.Update(0.0f);
        overlay.SetScreenSize({540, 960});
    }
    void ShowRewarded() {
        ASSERT_TRUE(ads.IsRewardedAvailable());
        ads.ShowRewarded([this](platform::RewardedResult r) { result = r; });
    }
    bool Press(glm::vec2 down, glm::vec2 up) {
        const bool a = overlay.Capture({PointerEvent::Kind::Down, down});
        const bool b = overlay.Capture({PointerEvent::Kind::Up, up});
        return a && b;
    }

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
    ads.Update(0.0f);
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_EQ(result, platform::RewardedResult::Skipped);
    EXPECT_FALSE(overlay.Capture({PointerEvent::Kind::Down, {270, 480}})) << "gone with the video";
}

TEST_F(AdOverlayTest, WatchingToTheEndFinishes) {
    ShowRewarded();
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
    EXPECT_EQ(strip.min, glm::vec2(0, 0));
    EXPECT_EQ(strip.max.x, 540.0f);
    EXPECT_TRUE(Press(strip.center(), strip.center()));
    EXPECT_FALSE(Press({270, 480}, {270, 480}));
}

}  // namespace
}  // namespace fw::desktop
