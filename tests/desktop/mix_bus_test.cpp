// The mix bus on plain buffers: a pile of loud voices never passes the ceiling, quiet mixes pass
// untouched, the limiter lets go again after a burst, and the bus holds its voice count.
#include "desktop/mix_bus.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace fw::desktop {
namespace {

constexpr int kRate = 44100;

std::vector<float> Tone(float freq, float amplitude, float seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(6.2831853f * freq * static_cast<float>(i) / kRate);
    return s;
}

float Peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

TEST(MixBusTest, TheLimiterHoldsLoudBuffersUnderItsCeilingAndPassesQuietOnes) {
    struct Case {
        float amplitude;
        bool limited;
    };
    for (const Case& c :
         {Case{0.3f, false}, Case{0.88f, false}, Case{1.6f, true}, Case{3.0f, true}}) {
        // A new limiter for each case, since the gain carries over from one Process call to the
        // next and a loud case would affect the one after it.
        PeakLimiter limiter(0.89f, 0.15f, kRate);
        std::vector<float> in = Tone(440.0f, c.amplitude, 0.2f);
        // Process works in place, so the input is kept apart for the sample-by-sample comparison
        // below.
        std::vector<float> out = in;
        limiter.Process(out.data(), out.size());
        EXPECT_LE(Peak(out), 0.89f + 1e-6f) << c.amplitude;
        if (!c.limited) {
            for (size_t i = 0; i < in.size(); ++i) ASSERT_FLOAT_EQ(out[i], in[i]) << i;
        } else {
            // Turned down, not squared off: most samples keep the input's shape.
            EXPECT_GT(Peak(out), 0.8f) << c.amplitude;
            EXPECT_LT(limiter.gain(), 1.0f) << c.amplitude;
        }
    }
}

TEST(MixBusTest, AfterABurstTheLimiterRecoversWithinItsRelease) {
    PeakLimiter limiter(0.89f, 0.15f, kRate);
    // A peak of 2.0 fits under 0.89 only with a gain of about 0.445, hence the 0.5 bound after the
    // burst.
    std::vector<float> burst = Tone(220.0f, 2.0f, 0.05f);
    limiter.Process(burst.data(), burst.size());
    EXPECT_LT(limiter.gain(), 0.5f);
    std::vector<float> quiet = Tone(220.0f, 0.2f, 0.6f);  // four release times
    limiter.Process(quiet.data(), quiet.size());
    EXPECT_GT(limiter.gain(), 0.97f);
}

TEST(MixBusTest, SixteenLoudVoicesMixWithoutClippingAndFreeTheirVoicesAtTheEnd) {
    MixBus bus(kRate);
    std::vector<std::vector<float>> clips;
    // Two clips more than there are voices, so Start has to refuse some; the differing pitches
    // keep the clips from being copies of one wave.
    for (int i = 0; i < MixBus::kVoices + 2; ++i)
        clips.push_back(Tone(200.0f + 37.0f * i, 0.9f, 0.1f));
    int started = 0;
    for (const auto& c : clips) started += bus.Start(c.data(), c.size(), 1.0f) ? 1 : 0;
    EXPECT_EQ(started, MixBus::kVoices) << "the last two find no voice";
    std::vector<float> out(512);
    float peak = 0.0f;
    // Ten blocks of 512 samples outlast the 4410 of a clip, which runs out in the ninth block.
    for (int block = 0; block < 10; ++block) {
        bus.Render(out.data(), out.size());
        peak = std::max(peak, Peak(out));
    }
    EXPECT_LE(peak, MixBus::kCeiling + 1e-6f);
    // A lower bound as well, because a silent bus would also stay under the ceiling.
    EXPECT_GT(peak, 0.5f);
    EXPECT_EQ(bus.busyVoices(), 0) << "0.1 s clips end within 5120 samples";
    bus.Render(out.data(), out.size());
    EXPECT_EQ(Peak(out), 0.0f);
}

}  // namespace
}  // namespace fw::desktop
