// Playback of the synthesised effects through SDL_mixer.
#include "desktop/sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <SDL.h>
#include <SDL_mixer.h>

namespace fw::desktop {
namespace {
constexpr int kRate = 44100;
}  // namespace

MixerSink::~MixerSink() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks_) {
        if (c) Mix_FreeChunk(c);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Headless machines have no sound card or sound server; probing them only makes the audio
// library print errors, so such a machine plays silently without asking.
static bool AudioOutputLikely() {
    if (std::getenv("SDL_AUDIODRIVER") != nullptr) return true;
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path dir(runtimeDir);
        if (std::filesystem::exists(dir / "pulse" / "native", ec) ||
            std::filesystem::exists(dir / "pipewire-0", ec)) {
            return true;
        }
    }
    return std::getenv("PULSE_SERVER") != nullptr;
}

bool MixerSink::Open(std::string& why) {
    if (!AudioOutputLikely()) {
        why = "no sound device or sound server";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    // No changes allowed: SDL converts to the device, so our buffers keep this exact format.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 512, nullptr, 0) != 0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(16);
    for (int e = 0; e < kSoundEffectCount; ++e) {
        const std::vector<float> mono = Synthesize(static_cast<SoundEffect>(e), kRate);
        std::vector<unsigned char>& bytes = pcm_[e];
        bytes.resize(mono.size() * 2 * sizeof(std::int16_t));
        for (size_t i = 0; i < mono.size(); ++i) {
            const auto s = static_cast<std::int16_t>(std::lround(mono[i] * 32000.0f));
            const std::int16_t frame[2] = {s, s};
            std::memcpy(bytes.data() + i * sizeof frame, frame, sizeof frame);
        }
        chunks_[e] = Mix_QuickLoad_RAW(bytes.data(), static_cast<Uint32>(bytes.size()));
    }
    open_ = true;
    return true;
}

void MixerSink::Play(std::string_view clip, float volume) {
    if (!open_ || volume <= 0.0f) return;
    Mix_Chunk* chunk = chunks_[static_cast<int>(EffectForClip(clip))];
    if (chunk == nullptr) return;
    // The volume is set on a free channel before it starts, so no sample plays too loud.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0) return;  // every channel busy: drop it
    Mix_Volume(channel,
               static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, chunk, 0) >= 0) ++played_;
}

}  // namespace fw::desktop
