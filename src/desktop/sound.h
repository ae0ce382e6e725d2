// The sink that plays the synthesised effects for the engine's audio system through an SDL
// audio device and the mix bus.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <SDL_audio.h>

#include "desktop/mix_bus.h"
#include "desktop/sound_synth.h"
#include "engine/render.h"

namespace fw::desktop {

class MixerSink final : public AudioSink {
public:
    MixerSink();
    ~MixerSink() override;
    MixerSink(const MixerSink&) = delete;
    MixerSink& operator=(const MixerSink&) = delete;

    // Opens the audio device; false (with the reason) when there is none.
    bool Open(std::string& why);
    void Play(std::string_view clip, float volume) override;
    int played() const { return played_; }

private:
    static void Callback(void* self, Uint8* stream, int bytes);

    std::array<std::vector<float>, kSoundEffectCount> pcm_;
    MixBus bus_;
    SDL_AudioDeviceID device_ = 0;
    int played_ = 0;
};

}  // namespace fw::desktop
