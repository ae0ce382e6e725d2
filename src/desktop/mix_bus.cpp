// Voice summing and the limiter's gain curve.
#include "desktop/mix_bus.h"

#include <algorithm>
#include <cmath>

namespace fw::desktop {

// Adds the playing voices into the caller's buffer, then limits that buffer in place; the
// limiter's gain carries over from one buffer to the next.
PeakLimiter::PeakLimiter(float ceiling, float releaseSeconds, int sampleRate)
    : ceiling_(ceiling),
      recover_(1.0f - std::exp(-1.0f / (std::max(releaseSeconds, 1e-4f) *
                                        static_cast<float>(std::max(sampleRate, 1))))) {}

void PeakLimiter::Process(float* samples, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // Recovery comes before the peak test, so the test sees the very gain this sample would
        // get.
        gain_ += (1.0f - gain_) * recover_;
        const float peak = std::abs(samples[i]);
        // With the bus's ceiling of 0.89, a peak of 1.78 sets the gain to 0.5; silence never
        // reaches the division.
        if (peak * gain_ > ceiling_) gain_ = ceiling_ / peak;
        // The clamp only catches rounding: the gain already holds the sample at the ceiling.
        samples[i] = std::clamp(samples[i] * gain_, -ceiling_, ceiling_);
    }
}

MixBus::MixBus(int sampleRate) : limiter_(kCeiling, 0.15f, sampleRate) {}

bool MixBus::Start(const float* samples, size_t count, float gain) {
    if (samples == nullptr || count == 0) return false;
    for (Voice& v : voices_) {
        // A null sample pointer marks a free slot, which is why null input is refused above.
        if (v.samples != nullptr) continue;
        v = Voice{samples, count, 0, gain};
        return true;
    }
    return false;
}

void MixBus::Render(float* out, size_t count) {
    std::fill_n(out, count, 0.0f);
    for (Voice& v : voices_) {
        if (v.samples == nullptr) continue;
        // A busy voice has position below count, so this cannot wrap: Start refuses empty sounds
        // and finished voices are freed below.
        const size_t n = std::min(count, v.count - v.position);
        const float* src = v.samples + v.position;
        for (size_t i = 0; i < n; ++i) out[i] += src[i] * v.gain;
        v.position += n;
        if (v.position >= v.count) v = Voice{};
    }
    // Runs even with no voice playing, so the gain recovers through silence.
    limiter_.Process(out, count);
}

int MixBus::busyVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& v) { return v.samples != nullptr; }));
}

}  // namespace fw::desktop
