// The game's sound effects, synthesised at start-up (no sound files): shared by the window's
// mixer and the browser's Web Audio, so it needs no SDL.
#pragma once

#include <string_view>
#include <vector>

namespace fw::desktop {

enum class SoundEffect { StationPress, Boxing, Smashing, Cash, Button, Purchase, Denied };
inline constexpr int kSoundEffectCount = 7;

// Picks the effect for a clip name by its words ("press", "box", "smash", "cash", "purchase",
// "deny" or just "no", ...); anything else sounds like a button.
SoundEffect EffectForClip(std::string_view clip);

// Mono samples in [-1, 1] at `sampleRate`.
std::vector<float> Synthesize(SoundEffect effect, int sampleRate);

}  // namespace fw::desktop
