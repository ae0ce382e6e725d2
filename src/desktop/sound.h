// The game's sound effects, synthesised at start-up (no sound files), and the SDL_mixer sink
// that plays them for the engine's audio system.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render.h"

struct Mix_Chunk;

namespace fw::desktop {

enum class SoundEffect { StationPress, Boxing, Smashing, Cash, Button };
inline constexpr int kSoundEffectCount = 5;

// Picks the effect for a clip name by its words ("press", "box", "smash", "cash", ...);
// anything else sounds like a button.
SoundEffect EffectForClip(std::string_view clip);

// Mono samples in [-1, 1] at `sampleRate`.
std::vector<float> Synthesize(SoundEffect effect, int sampleRate);

class MixerSink final : public AudioSink {
public:
    MixerSink() = default;
    ~MixerSink() override;
    MixerSink(const MixerSink&) = delete;
    MixerSink& operator=(const MixerSink&) = delete;

    // Opens the audio device; false (with the reason) when there is none.
    bool Open(std::string& why);
    void Play(std::string_view clip, float volume) override;
    int played() const { return played_; }

private:
    std::array<std::vector<unsigned char>, kSoundEffectCount> pcm_;
    std::array<Mix_Chunk*, kSoundEffectCount> chunks_{};
    bool open_ = false;
    int played_ = 0;
};

}  // namespace fw::desktop
