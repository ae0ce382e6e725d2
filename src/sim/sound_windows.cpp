// Window bookkeeping over the mixer's counters: they are reset where a window opens.
#include "sim/sound_windows.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/runtime.h"

namespace fw::sim {

// Collects mixer statistics for an opening and a closing stretch of a run and formats them as a
// table. Sample belongs after each frame and Finish once after the last; both end a window through
// Close, which stores it and moves nextWindow_ on. The window length is capped at the run's
// length, so a short run is one window.
SoundWindows::SoundWindows(double runSeconds, double window)
    : runSeconds_(runSeconds), window_(std::min(window, runSeconds)) {}

void SoundWindows::Sample(Runtime& runtime) {
    SoundMixer& mixer = runtime.audio().mixer;
    const double now = runtime.time().realtimeSinceStartup;
    if (!open_ && nextWindow_ < 2) {
        // The first window opens with the run; the last one a window before its end.
        const double start = nextWindow_ == 0 ? 0.0 : runSeconds_ - window_;
        if (now >= start) {
            if (nextWindow_ == 1 && start < window_) {
                nextWindow_ = 2;  // a run of under two windows has only the first
                return;
            }
            mixer.ResetStats();
            open_ = true;
            from_ = now;
            voiceSum_ = 0.0;
            frames_ = 0;
        }
    }
    if (!open_) return;
    voiceSum_ += mixer.BusyVoices(now);
    ++frames_;
    // The small slack keeps rounding in the clock from costing an extra frame. The last window is
    // left for Finish to close.
    if (nextWindow_ == 0 && now - from_ >= window_ - 1e-6) Close(mixer, now);
}

void SoundWindows::Finish(Runtime& runtime) {
    if (open_) Close(runtime.audio().mixer, runtime.time().realtimeSinceStartup);
}

void SoundWindows::Close(const SoundMixer& mixer, double now) {
    SoundWindow w;
    w.from = from_;
    w.to = now;
    // The mixer's statistics share their index with its sound rules, which supply the names.
    for (size_t i = 0; i < mixer.rules().sounds.size(); ++i) {
        const std::string& clip = mixer.rules().sounds[i].clip;
        w.clips.push_back({clip.empty() ? "*" : clip, mixer.stats()[i]});
    }
    w.peakVoices = mixer.peakVoices();
    w.meanVoices = frames_ > 0 ? voiceSum_ / static_cast<double>(frames_) : 0.0;
    done_.push_back(std::move(w));
    open_ = false;
    ++nextWindow_;
}

std::string SoundWindowsText(const std::vector<SoundWindow>& windows) {
    std::string out;
    for (const SoundWindow& w : windows) {
        // The floor avoids dividing by zero for an empty window. Over 60 s, 90 calls print as 1.50
        // per second.
        const double span = std::max(w.to - w.from, 1e-9);
        long long calls = 0, starts = 0;
        out += fmt::format("sounds {:.0f}-{:.0f} s: voices peak {}, mean {:.1f}\n", w.from, w.to,
                           w.peakVoices, w.meanVoices);
        out += fmt::format("  {:<10}{:>10}{:>10}{:>10}{:>10}{:>10}\n", "clip", "calls/s",
                           "starts/s", "by voice", "by gap", "by budget");
        for (const SoundWindow::Clip& c : w.clips) {
            const SoundStats& s = c.stats;
            calls += s.calls;
            starts += s.starts;
            if (s.calls == 0) continue;
            out += fmt::format("  {:<10}{:>10.2f}{:>10.2f}{:>10}{:>10}{:>10}\n", c.name,
                               s.calls / span, s.starts / span, s.droppedVoices, s.droppedInterval,
                               s.droppedBudget);
        }
        out += fmt::format("  {:<10}{:>10.2f}{:>10.2f}\n", "all", calls / span, starts / span);
    }
    return out;
}

}  // namespace fw::sim
