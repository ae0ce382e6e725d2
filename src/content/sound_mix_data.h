// The sound mix rules as authored in assets/config/sounds.json: a voice budget and, per clip
// name, its voices, shortest gap between starts, busy length and volume ("*": any other clip).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/runtime.h"
#include "engine/sound_mix.h"

namespace fw::content {

// False with the reason (naming the field) when the text is not a valid rule set.
bool ParseSoundMix(std::string_view json, SoundMixRules& rules, std::string& error);
bool LoadSoundMix(const std::filesystem::path& path, SoundMixRules& rules, std::string& error);
std::filesystem::path SoundMixPath();

// Gives the runtime's mixer the shipped rules; a missing or broken file is logged and the
// sounds play unmixed.
void UseShippedSoundMix(Runtime& runtime);

}  // namespace fw::content
