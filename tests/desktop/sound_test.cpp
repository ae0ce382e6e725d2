// The synthesised effects are audible, click-free and short, and clip names pick them.
#include "desktop/sound.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace fw::desktop {
namespace {

// Synthesizes each effect at 44.1 kHz and checks its length, peak and end samples, then checks
// which effect a clip name selects.
TEST(SoundTest, EveryEffectIsAShortClickFreeSound) {
    constexpr int kRate = 44100;
    for (int e = 0; e < kSoundEffectCount; ++e) {
        const std::vector<float> s = Synthesize(static_cast<SoundEffect>(e), kRate);
        // At 44100 samples a second the bounds below mean more than 1764 and fewer than 26460
        // samples.
        const float seconds = static_cast<float>(s.size()) / kRate;
        EXPECT_GT(seconds, 0.04f) << "effect " << e;
        EXPECT_LT(seconds, 0.6f) << "effect " << e;
        float peak = 0.0f;
        for (float v : s) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.1f) << "effect " << e;
        EXPECT_LE(peak, 1.0f) << "effect " << e;
        // A first or last sample far from zero is a jump from or to silence, which is heard as a
        // click.
        EXPECT_LT(std::abs(s.front()), 0.02f) << "effect " << e << " starts with a click";
        EXPECT_LT(std::abs(s.back()), 0.02f) << "effect " << e << " ends with a click";
    }
}

TEST(SoundTest, ClipNamesPickTheirEffect) {
    struct Case {
        const char* clip;
        SoundEffect effect;
    };
    // Case does not matter, and part of a name can be enough, as in "box_close". "no" must not
    // match inside a longer word, or "note" would be Denied; names without a match, the empty one
    // included, fall back to Button.
    for (const Case& c :
         {Case{"StationPress", SoundEffect::StationPress}, Case{"box_close", SoundEffect::Boxing},
          Case{"Smash", SoundEffect::Smashing}, Case{"cash", SoundEffect::Cash},
          Case{"MoneyPop", SoundEffect::Cash}, Case{"button", SoundEffect::Button},
          Case{"purchase", SoundEffect::Purchase}, Case{"BuySign", SoundEffect::Purchase},
          Case{"no", SoundEffect::Denied}, Case{"NO", SoundEffect::Denied},
          Case{"denied", SoundEffect::Denied}, Case{"note", SoundEffect::Button},
          Case{"", SoundEffect::Button}, Case{"whatever", SoundEffect::Button}}) {
        EXPECT_EQ(EffectForClip(c.clip), c.effect) << c.clip;
    }
}

}  // namespace
}  // namespace fw::desktop
