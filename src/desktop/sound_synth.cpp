// Enveloped tones and noise for each effect, shared by the window and the browser front end.
#include "desktop/sound_synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace fw::desktop {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// A substring search that ignores case in `clip` only, so `word` must be given in lower case. The
// cast matters because tolower is undefined for negative char values.
bool HasWord(std::string_view clip, std::string_view word) {
    if (word.size() > clip.size()) return false;
    for (size_t i = 0; i + word.size() <= clip.size(); ++i) {
        bool same = true;
        for (size_t k = 0; k < word.size() && same; ++k) {
            same = std::tolower(static_cast<unsigned char>(clip[i + k])) == word[k];
        }
        if (same) return true;
    }
    return false;
}

// Deterministic white noise, so every run sounds the same.
struct Noise {
    // Each effect that needs noise makes its own generator from this seed, so its samples do not
    // depend on which effects were built before.
    std::uint32_t state = 0x12345678u;
    float Next() {
        // The unsigned overflow is intended: wrapping at 32 bits is the generator's modulus.
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly, so they are dropped. The remaining 24
        // bits fit a float exactly; dividing by 2^23 gives 0 to just under 2, hence a result from
        // -1 to just under 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

float Decay(float t, float seconds) {
    return std::exp(-t / seconds);
}
// A few milliseconds of fade-in so no effect starts with a click.
float Attack(float t) {
    return std::min(t / 0.003f, 1.0f);
}

void StationPress(std::vector<float>& out, int rate) {
    out.resize(static_cast<size_t>(rate * 0.22f));
    Noise noise;
    float phase = 0.0f, lowpass = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // The pitch starts at 145 Hz, is near 88 Hz after 0.03 s and settles towards 55 Hz.
        const float freq = 55.0f + 90.0f * Decay(t, 0.03f);  // a thump that drops in pitch
        // The phase is summed step by step because the frequency changes; sin(kTwoPi * freq * t)
        // would bend the pitch wrongly.
        phase += kTwoPi * freq / rate;
        // A one-pole low-pass: each sample moves a quarter of the way to the new noise value. A
        // smaller factor sounds duller, as the 0.08 in Boxing does.
        lowpass += (noise.Next() - lowpass) * 0.25f;
        out[i] = Attack(t) *
                 (0.85f * std::sin(phase) * Decay(t, 0.07f) + 0.5f * lowpass * Decay(t, 0.012f));
    }
}

void Boxing(std::vector<float>& out, int rate) {
    out.resize(static_cast<size_t>(rate * 0.28f));
    Noise noise;
    float phase = 0.0f, band = 0.0f, low = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        phase += kTwoPi * 160.0f / rate;
        // Cardboard: a dull thud, then a short tape rasp.
        low += (noise.Next() - low) * 0.08f;
        // Subtracting part of the previous output favours fast changes, which makes this noise
        // harsher than `low`. It draws its own noise value, so the generator advances twice per
        // sample.
        band = noise.Next() - band * 0.6f;
        // The rasp has its own clock from 0.09 s, so it fades in afresh instead of starting with a
        // click while the thud dies away.
        const float rasp =
            t > 0.09f ? band * 0.25f * Decay(t - 0.09f, 0.04f) * Attack(t - 0.09f) : 0.0f;
        out[i] =
            Attack(t) * (0.6f * std::sin(phase) * Decay(t, 0.05f) + 1.2f * low * Decay(t, 0.05f)) +
            rasp;
    }
}

void Smashing(std::vector<float>& out, int rate) {
    out.resize(static_cast<size_t>(rate * 0.45f));
    Noise noise;
    const float partials[] = {2150.0f, 3320.0f, 4780.0f, 6100.0f};
    float prev = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float n = noise.Next();
        // The difference of neighbouring samples cancels slow movement and keeps the high
        // frequencies.
        const float highpass = n - prev;  // glassy crackle
        prev = n;
        float ring = 0.0f;
        for (int k = 0; k < 4; ++k) {
            // The partials are not whole multiples of the lowest, which sounds like glass rather
            // than a musical note. Higher ones ring longer, with time constants from 0.05 to 0.14
            // s.
            ring += std::sin(kTwoPi * partials[k] * t) * Decay(t, 0.05f + 0.03f * k) * 0.18f;
        }
        out[i] = Attack(t) * (0.45f * highpass * Decay(t, 0.08f) + ring);
    }
}

void Cash(std::vector<float>& out, int rate) {
    out.resize(static_cast<size_t>(rate * 0.5f));
    const float notes[] = {1318.5f, 1760.0f};  // two bright bell notes, the second a beat later
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        float v = 0.0f;
        for (int k = 0; k < 2; ++k) {
            const float start = 0.07f * k;
            // Before its start a note must be skipped: a negative `u` would make Attack negative
            // and Decay greater than one. Once started, a note rings on under the next.
            if (t < start) continue;
            const float u = t - start;
            const float f = notes[k];
            v += Attack(u) * Decay(u, 0.12f) *
                 (0.5f * std::sin(kTwoPi * f * u) + 0.2f * std::sin(kTwoPi * f * 2.0f * u) +
                  0.08f * std::sin(kTwoPi * f * 3.01f * u));
        }
        out[i] = v;
    }
}

void ButtonPop(std::vector<float>& out, int rate) {
    out.resize(static_cast<size_t>(rate * 0.08f));
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // The pitch climbs from 620 Hz to about 828 Hz by the end of the 0.08 s.
        phase += kTwoPi * (620.0f + 2600.0f * t) / rate;
        out[i] = Attack(t) * 0.6f * std::sin(phase) * Decay(t, 0.018f);
    }
}

// A purchase: three quick rising plucks, a small fanfare that stays out of the way.
void Purchase(std::vector<float>& out, int rate) {
    out.resize(static_cast<size_t>(rate * 0.36f));
    const float notes[] = {1046.5f, 1318.5f, 1568.0f};
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        float v = 0.0f;
        for (int k = 0; k < 3; ++k) {
            const float start = 0.055f * k;
            if (t < start) continue;
            const float u = t - start;
            const float f = notes[k];
            // Later plucks fade more slowly (0.06, 0.09, then 0.12 s), so the last and highest one
            // lingers.
            v += Attack(u) * Decay(u, 0.06f + 0.03f * k) *
                 (0.42f * std::sin(kTwoPi * f * u) + 0.12f * std::sin(kTwoPi * f * 2.0f * u));
        }
        out[i] = v;
    }
}

// A locked tap: a soft low double bump that falls in pitch, no harsh buzz.
void Denied(std::vector<float>& out, int rate) {
    out.resize(static_cast<size_t>(rate * 0.26f));
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const bool second = t >= 0.11f;
        // The clock restarts for the second bump, so it gets its own fade-in and pitch fall, while
        // `phase` runs on unbroken.
        const float u = second ? t - 0.11f : t;
        // The pitch loses 8% per 0.11 s: the first bump slides from 247 to about 227 Hz, the
        // longer second one from 196 to about 175 Hz.
        const float freq = (second ? 196.0f : 247.0f) * (1.0f - 0.08f * u / 0.11f);
        phase += kTwoPi * freq / rate;
        // A rounded square: the sine plus a little of its third harmonic.
        const float tone = std::sin(phase) + 0.2f * std::sin(3.0f * phase);
        out[i] = Attack(u) * 0.5f * tone * Decay(u, second ? 0.06f : 0.04f);
    }
}

// With equal lengths HasWord can only match at the first character, so this is equality ignoring
// the clip's case. It keeps "no" from matching inside a name such as "piano".
bool IsWord(std::string_view clip, std::string_view word) {
    return clip.size() == word.size() && HasWord(clip, word);
}

}  // namespace

// The first matching group wins, so the order of the tests is part of the result: "CashBox" gives
// Boxing, not Cash. A name that matches nothing, even an empty one, gives Button.
SoundEffect EffectForClip(std::string_view clip) {
    if (HasWord(clip, "press") || HasWord(clip, "stamp") || HasWord(clip, "work")) {
        return SoundEffect::StationPress;
    }
    if (HasWord(clip, "box") || HasWord(clip, "pack")) return SoundEffect::Boxing;
    if (HasWord(clip, "smash") || HasWord(clip, "break") || HasWord(clip, "crash")) {
        return SoundEffect::Smashing;
    }
    if (HasWord(clip, "cash") || HasWord(clip, "money") || HasWord(clip, "coin") ||
        HasWord(clip, "sell")) {
        return SoundEffect::Cash;
    }
    if (HasWord(clip, "purchase") || HasWord(clip, "buy")) return SoundEffect::Purchase;
    if (IsWord(clip, "no") || HasWord(clip, "deny") || HasWord(clip, "denied")) {
        return SoundEffect::Denied;
    }
    return SoundEffect::Button;
}

// Returns mono samples from -1 to 1 at `sampleRate`. Each builder sizes `out` itself and may
// overshoot that range where its layers add up; the steps after the switch apply to all effects
// alike.
std::vector<float> Synthesize(SoundEffect effect, int sampleRate) {
    std::vector<float> out;
    switch (effect) {
        case SoundEffect::StationPress:
            StationPress(out, sampleRate);
            break;
        case SoundEffect::Boxing:
            Boxing(out, sampleRate);
            break;
        case SoundEffect::Smashing:
            Smashing(out, sampleRate);
            break;
        case SoundEffect::Cash:
            Cash(out, sampleRate);
            break;
        case SoundEffect::Button:
            ButtonPop(out, sampleRate);
            break;
        case SoundEffect::Purchase:
            Purchase(out, sampleRate);
            break;
        case SoundEffect::Denied:
            Denied(out, sampleRate);
            break;
    }
    // A short fade-out so the last sample is silent, then a peak limit.
    const size_t fade = std::min<size_t>(out.size(), static_cast<size_t>(sampleRate * 0.01f));
    // `k` counts back from the end, so the last sample is multiplied by zero and earlier ones by
    // rising fractions. Capping `fade` at the buffer's length keeps the index from running below
    // zero.
    for (size_t k = 0; k < fade; ++k) out[out.size() - 1 - k] *= static_cast<float>(k) / fade;
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
    return out;
}

}  // namespace fw::desktop
