// Keeps the window at its frame cap. Vsync holds the rate where the driver really waits for the
// display; where it does not (a virtual display, a software rasteriser, a driver that ignores
// the swap interval) the loop sleeps out the rest of each frame. After a while with nothing new
// to show, half the cap is enough.
#pragma once

namespace fw::desktop {

class FramePacer {
public:
    // Quiet this long (seconds) before the rate drops to half the cap.
    static constexpr double kQuietAfter = 5.0;

    // `fps` 0 or less: no cap.
    explicit FramePacer(int fps = 60);

    // Called once per frame after the swap, at `now` (seconds, any origin). `quiet`: the frame
    // showed nothing new. Returns the seconds to wait before the next frame starts.
    double WaitAfter(double now, bool quiet);

    // Seconds between frames at the current rate; 0 without a cap.
    double interval() const;
    int cap() const { return fps_; }
    bool idle() const { return quietFor_ >= kQuietAfter; }

private:
    int fps_ = 60;
    double next_ = -1.0;  // when the next frame is due; below 0 before the first frame
    double last_ = -1.0;
    double quietFor_ = 0.0;
};

}  // namespace fw::desktop
