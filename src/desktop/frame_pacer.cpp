// Frame deadlines: each frame is due one interval after the one before, so the wait absorbs
// the frame's own work and the rate holds whatever the work costs.
#include "desktop/frame_pacer.h"

#include <algorithm>

namespace fw::desktop {

FramePacer::FramePacer(int fps) : fps_(std::max(fps, 0)) {}

double FramePacer::interval() const {
    if (fps_ <= 0) return 0.0;
    return (idle() ? 2.0 : 1.0) / static_cast<double>(fps_);
}

double FramePacer::WaitAfter(double now, bool quiet) {
    quietFor_ = quiet && last_ >= 0.0 ? quietFor_ + (now - last_) : 0.0;
    last_ = now;
    const double step = interval();
    if (step <= 0.0) return 0.0;
    next_ = next_ < 0.0 ? now + step : next_ + step;
    // Behind by more than a frame (vsync already waits, a slow frame, the window was away):
    // start counting again from now rather than rushing to catch up.
    if (next_ < now - step) next_ = now;
    return std::max(next_ - now, 0.0);
}

}  // namespace fw::desktop
