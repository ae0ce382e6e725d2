// The simulated advert service on screen: a full-window, clearly fake "sponsored video" with a
// countdown and a close button while a video plays, and a strip at the bottom for the banner.
// Closing early skips the video; the service itself ends it when its time runs out.
#pragma once

#include <glm/vec2.hpp>

#include "desktop/pointer_capture.h"
#include "engine/widgets.h"
#include "platform/simulated_ad_service.h"

namespace fw::desktop {

class UiBatch;
class UiPainter;

class AdOverlay final : public PointerCapture {
public:
    explicit AdOverlay(platform::SimulatedAdService* ads) : ads_(ads) {}

    // The banner sits on the safe area's bottom edge and the close button in its top corner,
    // both scaled as the interface is.
    void SetScreenSize(glm::vec2 size, const ScreenInsets& safe = {}) {
        screen_ = size;
        safe_ = safe;
    }
    bool videoShowing() const { return ads_ != nullptr && ads_->IsShowing(); }
    bool bannerShowing() const { return ads_ != nullptr && ads_->bannerVisible(); }

    // While a video plays it takes every pointer event; a press and release on the close
    // button skips it. Presses on the banner stay out of the game.
    bool Capture(const PointerEvent& event) override;

    void Paint(UiPainter& painter, UiBatch& batch, double nowSeconds);

    Rect CloseButton() const;
    Rect Banner() const;

private:
    float Unit() const;

    platform::SimulatedAdService* ads_;
    glm::vec2 screen_{540.0f, 960.0f};
    ScreenInsets safe_;
    bool closePressed_ = false;
    bool bannerPressed_ = false;
    float shownSeconds_ = 0.0f;  // the length of the video being shown, for its progress bar
    platform::SimulatedAdKind lastKind_ = platform::SimulatedAdKind::None;
};

}  // namespace fw::desktop
