// Effect samples to the page, and playback requests by effect index.
#include "web/web_audio.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <vector>

#include "desktop/sound_synth.h"

namespace fw::web {
namespace {

constexpr int kRate = 44100;

// clang-format off
EM_JS(void, fw_audio_clip, (int index, const float* samples, int count, int rate), {
    Module.fwAudio.clips[index] = { data: HEAPF32.slice(samples >> 2, (samples >> 2) + count), rate: rate };
});
EM_JS(int, fw_audio_play, (int index, float volume), { return Module.fwAudio.play(index, volume); });
// clang-format on

}  // namespace

// The enumerator's number is the clip's index on the page, the same one Play sends.
WebAudioSink::WebAudioSink() {
    for (int e = 0; e < desktop::kSoundEffectCount; ++e) {
        const std::vector<float> mono =
            desktop::Synthesize(static_cast<desktop::SoundEffect>(e), kRate);
        // The page slices its own copy out of the heap, so the vector may die at the end of each
        // pass.
        fw_audio_clip(e, mono.data(), static_cast<int>(mono.size()), kRate);
    }
}

void WebAudioSink::Play(std::string_view clip, float volume) {
    const int effect = static_cast<int>(desktop::EffectForClip(clip));
    // Volumes outside 0 to 1 are clamped: 1.4 plays at 1.
    fw_audio_play(effect, std::clamp(volume, 0.0f, 1.0f));
}

}  // namespace fw::web
