// The game's synthesised effects played through Web Audio. Browsers keep audio silent until the
// player first touches the page, so sounds before that are dropped (boot.js starts the audio
// context on the first touch, click or key).
#pragma once

#include <string_view>

#include "engine/render.h"

namespace fw::web {

class WebAudioSink final : public AudioSink {
public:
    // Hands every effect's samples to the page once.
    WebAudioSink();
    void Play(std::string_view clip, float volume) override;
};

}  // namespace fw::web
