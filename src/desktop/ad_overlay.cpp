// Layout, input and drawing of the advert overlay and the banner strip.
#include "desktop/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "desktop/ui_batch.h"
#include "desktop/ui_painter.h"

namespace fw::desktop {
namespace {

// Draws the advert surfaces over the game and decides which pointer events they keep from it.
// Capture and Paint take their rectangles from the same CloseButton() and Banner(), so what is
// pressed is what is drawn; both depend on the size last given to SetScreenSize. Coordinates are
// pixels with y up from the bottom left. A playing video takes precedence over the banner in both.
// Capture sets closePressed_ and Paint reads it to highlight the button, while shownSeconds_ and
// lastKind_ belong to Paint alone.
Rect Around(glm::vec2 c, glm::vec2 half) {
    return Rect{c - half, c + half};
}

}  // namespace

// The interface canvas's measure: its reference pixels fitted into the safe area.
float AdOverlay::Unit() const {
    return FitScale(kDefaultReferenceResolution, SafeRect(safe_, screen_).size());
}

// The centre lies 90 units in from the safe area's top right corner and the half size is 52, which
// leaves a margin of 38. At a unit of 0.5 the button is 52 pixels wide.
Rect AdOverlay::CloseButton() const {
    const float u = Unit();
    const glm::vec2 c = SafeRect(safe_, screen_).max - glm::vec2(90.0f * u);
    return Around(c, glm::vec2(52.0f * u));
}

Rect AdOverlay::Banner() const {
    const float bottom = SafeRect(safe_, screen_).min.y;
    return Rect{glm::vec2(0.0f, bottom), glm::vec2(screen_.x, bottom + 150.0f * Unit())};
}

// Returns true when the event must not reach the game. The two showing checks also cover a null
// service, so ads_ is only dereferenced once it is known to exist.
bool AdOverlay::Capture(const PointerEvent& e) {
    if (videoShowing()) {
        const bool over = CloseButton().Contains(e.position);
        // Remembers whether the press began on the button; moves leave the answer alone.
        if (e.kind == PointerEvent::Kind::Down) closePressed_ = over;
        if (e.kind == PointerEvent::Kind::Up) {
            // Both ends of the press must be on the button, so sliding off before letting go
            // cancels the skip.
            if (closePressed_ && over) ads_->SkipCurrent();
            closePressed_ = false;
        }
        return true;
    }
    // The video may have ended in the middle of a press; a leftover flag must not outlive it.
    closePressed_ = false;
    if (!bannerShowing()) return bannerPressed_ = false;
    // The Down event decides who owns the whole gesture. A press that starts on the banner is kept
    // even when dragged off it, and one that starts in the game stays there even when released
    // over the banner.
    if (e.kind == PointerEvent::Kind::Down) bannerPressed_ = Banner().Contains(e.position);
    // Copied before the flag is cleared, so the release is taken along with the press it ends.
    const bool taken = bannerPressed_;
    if (e.kind == PointerEvent::Kind::Up) bannerPressed_ = false;
    return taken;
}

// The time passed in only moves the decorative shapes; the countdown and progress come from the
// service.
void AdOverlay::Paint(UiPainter& painter, UiBatch& batch, double now) {
    if (ads_ == nullptr) return;
    const bool video = ads_->IsShowing();
    if (!video && !ads_->bannerVisible()) return;
    batch.SetTransform(glm::ortho(0.0f, screen_.x, 0.0f, screen_.y, -1.0f, 1.0f), false);
    const float u = Unit();
    const auto t = static_cast<float>(now);

    if (!video) {
        lastKind_ = platform::SimulatedAdKind::None;
        const Rect strip = Banner();
        // Under a home bar the banner's ground reaches the screen's edge.
        batch.AddRect(Rect{glm::vec2(0.0f), strip.max}, Color(0.12f, 0.13f, 0.18f, 0.96f));
        batch.AddRect(Rect{{0.0f, strip.max.y - 3.0f * u}, strip.max},
                      Color(1.0f, 0.78f, 0.2f, 1.0f));
        const Rect badge =
            Around({strip.min.x + 90.0f * u, strip.center().y}, {50.0f * u, 26.0f * u});
        batch.AddRect(badge, Color(1.0f, 0.78f, 0.2f, 1.0f), 8.0f * u);
        painter.DrawText(batch, badge, "AD", 30.0f * u, Color(0.12f, 0.13f, 0.18f, 1.0f),
                         Text::Align::Center);
        const Rect text{{strip.min.x + 170.0f * u, strip.min.y},
                        {strip.max.x - 30.0f * u, strip.max.y}};
        painter.DrawText(batch, text, "Simulated banner \u2022 your product here", 36.0f * u,
                         Color(0.92f, 0.93f, 0.96f, 1.0f), Text::Align::Left);
        return;
    }

    const bool rewarded = ads_->showing() == platform::SimulatedAdKind::Rewarded;
    // When the kind differs from the last one painted, the time left at this moment stands for the
    // full length. The small floor keeps the division below from dividing by zero.
    if (ads_->showing() != lastKind_) {
        lastKind_ = ads_->showing();
        shownSeconds_ = std::max(ads_->RemainingSeconds(), 0.001f);
    }
    const float remaining = ads_->RemainingSeconds();
    // With 30 seconds at the first paint and 12 left, this gives 1 - 12/30 = 0.6.
    const float progress = std::clamp(1.0f - remaining / shownSeconds_, 0.0f, 1.0f);

    batch.AddRect(Rect{glm::vec2(0.0f), screen_}, Color(0.05f, 0.06f, 0.09f, 1.0f));
    // The "video": a slowly shifting colour field with drifting shapes, obviously not a product.
    const Rect stage =
        Around(screen_ * 0.5f + glm::vec2(0.0f, 40.0f * u), {screen_.x * 0.46f, 460.0f * u});
    // Swings between 0 and 1, so red rises from 0.20 to 0.45 while blue falls from 0.65 to 0.40.
    const float hue = 0.5f + 0.5f * std::sin(t * 0.7f);
    batch.AddRect(stage, Color(0.20f + 0.25f * hue, 0.30f, 0.65f - 0.25f * hue, 1.0f), 36.0f * u);
    for (int i = 0; i < 5; ++i) {
        const float k = static_cast<float>(i);
        // Each shape has its own speeds and phases, so they do not move in step. The centre strays
        // at most 0.32 of the stage's size from the middle on either axis.
        const glm::vec2 c = stage.center() + glm::vec2(std::sin(t * (0.9f + 0.2f * k) + k * 1.7f),
                                                       std::cos(t * (0.7f + 0.15f * k) + k)) *
                                                 (stage.size() * 0.32f);
        const float r = (60.0f + 25.0f * k) * u;
        batch.AddRect(Around(c, glm::vec2(r)), Color(1.0f, 1.0f, 1.0f, 0.10f + 0.03f * k), r);
    }
    painter.DrawText(
        batch,
        Around(stage.center() + glm::vec2(0, 60.0f * u), {stage.size().x * 0.45f, 80.0f * u}),
        "Your Brand Here", 96.0f * u, Color(1.0f), Text::Align::Center);
    painter.DrawText(
        batch,
        Around(stage.center() - glm::vec2(0, 60.0f * u), {stage.size().x * 0.45f, 40.0f * u}),
        "a simulated advert \u2022 nothing is sold", 40.0f * u, Color(1.0f, 1.0f, 1.0f, 0.8f),
        Text::Align::Center);

    const Rect badge{{40.0f * u, screen_.y - 140.0f * u}, {520.0f * u, screen_.y - 50.0f * u}};
    batch.AddRect(badge, Color(1.0f, 0.78f, 0.2f, 1.0f), 45.0f * u);
    painter.DrawText(batch, badge, "SPONSORED VIDEO", 40.0f * u, Color(0.12f, 0.13f, 0.18f, 1.0f),
                     Text::Align::Center);

    const Rect close = CloseButton();
    batch.AddRect(close, Color(1.0f, 1.0f, 1.0f, closePressed_ ? 0.45f : 0.22f),
                  close.size().x * 0.5f);
    painter.DrawText(batch, close, "\u2715", 52.0f * u, Color(1.0f), Text::Align::Center);

    // Rounded up, so 0.2 seconds left still reads 1 and zero appears only when the time is out.
    const int seconds = static_cast<int>(std::ceil(std::max(remaining, 0.0f)));
    char line[64];
    const auto n = rewarded ? fmt::format_to_n(line, sizeof line, "Reward in {} s", seconds)
                            : fmt::format_to_n(line, sizeof line, "Ends in {} s", seconds);
    // format_to_n writes no terminator and reports the untruncated length, so the view is cut to
    // the buffer's size.
    const std::string_view countdown(line, std::min(n.size, sizeof line));
    const Rect info = Around({screen_.x * 0.5f, 330.0f * u}, {screen_.x * 0.45f, 50.0f * u});
    painter.DrawText(batch, info, countdown, 56.0f * u, Color(1.0f), Text::Align::Center);
    if (rewarded) {
        painter.DrawText(batch,
                         Around({screen_.x * 0.5f, 250.0f * u}, {screen_.x * 0.45f, 40.0f * u}),
                         "Closing now forfeits the reward", 36.0f * u,
                         Color(1.0f, 1.0f, 1.0f, 0.6f), Text::Align::Center);
    }
    const Rect bar{{80.0f * u, 150.0f * u}, {screen_.x - 80.0f * u, 170.0f * u}};
    batch.AddRect(bar, Color(1.0f, 1.0f, 1.0f, 0.18f), 10.0f * u);
    Rect fill = bar;
    fill.max.x = bar.min.x + bar.size().x * progress;
    // A fill of a pixel or less is left out, as at the very start of a video.
    if (fill.size().x > 1.0f) batch.AddRect(fill, Color(1.0f, 0.78f, 0.2f, 1.0f), 10.0f * u);
}

}  // namespace fw::desktop
