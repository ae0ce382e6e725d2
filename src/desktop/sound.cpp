// Playback of the synthesised effects through an SDL audio device and the mix bus.
#include "desktop/sound.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <algorithm>

#include <SDL.h>

namespace fw::desktop {
namespace {

constexpr int kRate = 44100;

}  // namespace

MixerSink::MixerSink() : bus_(kRate) {}

MixerSink::~MixerSink() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Headless machines have no sound card or sound server; probing them only makes the audio
// library print errors, so such a machine plays silently without asking.
static bool AudioOutputLikely() {
    // A driver named in the environment is a deliberate choice, so it skips the probing.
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
    for (int e = 0; e < kSoundEffectCount; ++e)
        pcm_[e] = Synthesize(static_cast<SoundEffect>(e), kRate);
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &MixerSink::Callback;
    want.userdata = this;
    // No changes allowed: SDL converts to the device, so the bus renders this exact format.
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) {
        why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// On the audio thread, with the device locked.
void MixerSink::Callback(void* self, Uint8* stream, int bytes) {
    auto* sink = static_cast<MixerSink*>(self);
    sink->bus_.Render(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float));
}

void MixerSink::Play(std::string_view clip, float volume) {
    if (device_ == 0 || volume <= 0.0f) return;
    const std::vector<float>& pcm = pcm_[static_cast<int>(EffectForClip(clip))];
    SDL_LockAudioDevice(device_);
    const bool started = bus_.Start(pcm.data(), pcm.size(), std::clamp(volume, 0.0f, 1.0f));
    SDL_UnlockAudioDevice(device_);
    if (started) ++played_;
}

}  // namespace fw::desktop
