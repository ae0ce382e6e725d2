// Sound starts per second in the first and the last minute of a simulated run, per clip: what a
// player would hear on a fresh floor and on a full one.
#pragma once

#include <string>
#include <vector>

#include "engine/sound_mix.h"

namespace fw {
class Runtime;
}

namespace fw::sim {

struct SoundWindow {
    double from = 0.0, to = 0.0;  // real seconds of the run
    struct Clip {
        std::string name;
        SoundStats stats;
    };
    std::vector<Clip> clips;
    int peakVoices = 0;
    double meanVoices = 0.0;  // busy voices, averaged over the window's frames
};

class SoundWindows {
public:
    explicit SoundWindows(double runSeconds, double window = 60.0);
    // After every frame step.
    void Sample(Runtime& runtime);
    // At the end of the run: closes the last window, which may be a frame short.
    void Finish(Runtime& runtime);
    const std::vector<SoundWindow>& windows() const { return done_; }

private:
    void Close(const SoundMixer& mixer, double now);

    double runSeconds_, window_;
    bool open_ = false;
    int nextWindow_ = 0;  // 0: the first minute, 1: the last one, 2: none left
    double from_ = 0.0, voiceSum_ = 0.0;
    long long frames_ = 0;
    std::vector<SoundWindow> done_;
};

// Lines of "clip  calls/s  starts/s  dropped..." per window.
std::string SoundWindowsText(const std::vector<SoundWindow>& windows);

}  // namespace fw::sim
