// The desktop's mix bus: a fixed set of voices summed in floating point, then a peak limiter so
// that a loud moment turns the whole mix down instead of clipping. No SDL here: the audio
// callback hands it its buffer, and tests hand it theirs.
#pragma once

#include <array>
#include <cstddef>

namespace fw::desktop {

// Look-ahead-free: the gain drops at once to keep a sample under the ceiling and recovers
// towards 1 with the release time, so a burst dips the mix briefly instead of squaring it off.
class PeakLimiter {
public:
    PeakLimiter(float ceiling, float releaseSeconds, int sampleRate);
    void Process(float* samples, size_t count);
    float gain() const { return gain_; }

private:
    float ceiling_;
    float recover_;  // share of the distance to unity gain regained per sample
    float gain_ = 1.0f;
};

class MixBus {
public:
    static constexpr int kVoices = 16;
    static constexpr float kCeiling = 0.89f;  // about -1 dB of full scale
    explicit MixBus(int sampleRate);

    // Plays mono `samples` (which must outlive the voice) at `gain`; false when every voice is
    // busy, the engine's mix rules having let more through than the bus holds.
    bool Start(const float* samples, size_t count, float gain);
    // Writes the next `count` mono samples of the mix, limited.
    void Render(float* out, size_t count);
    int busyVoices() const;

private:
    struct Voice {
        const float* samples = nullptr;
        size_t count = 0, position = 0;
        float gain = 0.0f;
    };
    std::array<Voice, kVoices> voices_{};
    PeakLimiter limiter_;
};

}  // namespace fw::desktop
