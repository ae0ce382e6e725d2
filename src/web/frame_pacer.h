// Frame pacing from the browser's animation-frame callbacks, which come at the display's rate
// (60, 90, 120 Hz or more): the game draws at most 60 frames a second. Time between callbacks
// is banked and a frame is drawn whenever the bank holds one, so a 90 Hz display draws two
// callbacks of three; the slack absorbs the jitter of a 60 Hz display's callbacks.
#pragma once

#include <algorithm>

namespace fw::web {

class FramePacer {
public:
    static constexpr double kFrameMs = 1000.0 / 60.0;
    static constexpr double kSlackMs = 2.0;

    // Whether the callback at `timeMs` draws. The first callback after a Restart always does.
    bool Due(double timeMs) {
        if (!started_) {
            started_ = true;
            last_ = timeMs;
            bank_ = 0.0;
            return true;
        }
        // At most two frames banked, so a stall is not paid back with a burst.
        bank_ = std::min(bank_ + (timeMs - last_), 2.0 * kFrameMs);
        last_ = timeMs;
        if (bank_ < kFrameMs - kSlackMs) return false;
        // A frame drawn a little early is owed back, so the rate stays at 60 on average.
        bank_ = std::max(bank_ - kFrameMs, -kSlackMs);
        return true;
    }
    // After a hidden spell: the time away is not owed frames.
    void Restart() { started_ = false; }

private:
    bool started_ = false;
    double last_ = 0.0, bank_ = 0.0;
};

}  // namespace fw::web
