// Reading the sound mix rules; every field is checked so a typo cannot silently unmute a pile.
#include "content/sound_mix_data.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "content/factory_layout.h"

namespace fw::content {
namespace {

using json = nlohmann::json;

// Writes to the output only on success, so an absent key leaves the caller's value in place and
// still counts as valid. The minimum itself is allowed.
bool ReadNumber(const json& o, const char* key, float min, float& out, const std::string& where,
                std::string& error) {
    const auto it = o.find(key);
    if (it == o.end()) return true;  // keeps the default
    if (!it->is_number() || it->get<double>() < min) {
        error = fmt::format("{}.{}: a number of at least {} expected", where, key, min);
        return false;
    }
    out = it->get<float>();
    return true;
}

}  // namespace

bool ParseSoundMix(std::string_view text, SoundMixRules& rules, std::string& error) {
    // With exceptions off, malformed text comes back as a discarded value, which the next check
    // turns into an error.
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // Filled locally and moved out at the end, so a failure at any field leaves the caller's rules
    // untouched.
    SoundMixRules out;
    if (const auto it = doc.find("maxVoices"); it != doc.end()) {
        // The type test comes first because reading a non-number as int would throw. A value such
        // as 8.0 is refused too, since it parses as a float.
        if (!it->is_number_integer() || it->get<int>() < 1) {
            error = "maxVoices: a whole number of at least 1 expected";
            return false;
        }
        out.maxVoices = it->get<int>();
    }
    // Unlike maxVoices this key is required, though an empty object passes and gives no per-clip
    // rules.
    const auto sounds = doc.find("sounds");
    if (sounds == doc.end() || !sounds->is_object()) {
        error = "sounds: an object of clip names expected";
        return false;
    }
    for (const auto& [name, o] : sounds->items()) {
        std::string where = fmt::format("sounds.{}", name);
        if (!o.is_object()) {
            error = where + ": an object expected";
            return false;
        }
        SoundRule r;
        r.clip = name == "*" ? "" : name;
        // ReadNumber works on floats, so the count goes through one that starts at the rule's
        // default and keeps it when the key is absent.
        float voices = static_cast<float>(r.voices);
        // Stops at the first bad field, so the error names exactly that one, for example
        // sounds.coin.volume.
        if (!ReadNumber(o, "voices", 0.0f, voices, where, error) ||
            !ReadNumber(o, "minInterval", 0.0f, r.minInterval, where, error) ||
            !ReadNumber(o, "length", 0.0f, r.length, where, error) ||
            !ReadNumber(o, "volume", 0.0f, r.volume, where, error)) {
            return false;
        }
        // The cast drops any fraction: 2.7 voices become 2.
        r.voices = static_cast<int>(voices);
        out.sounds.push_back(std::move(r));
    }
    rules = std::move(out);
    return true;
}

bool LoadSoundMix(const std::filesystem::path& path, SoundMixRules& rules, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot be read", path.string());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!ParseSoundMix(text.str(), rules, error)) {
        // The parser's message is formatted into a new string before it replaces the old one, so
        // reusing the variable is fine.
        error = fmt::format("{}: {}", path.string(), error);
        return false;
    }
    return true;
}

std::filesystem::path SoundMixPath() {
    return AssetDir() / "config" / "sounds.json";
}

void UseShippedSoundMix(Runtime& runtime) {
    SoundMixRules mix;
    std::string error;
    if (LoadSoundMix(SoundMixPath(), mix, error)) {
        runtime.audio().mixer.SetRules(std::move(mix));
    } else {
        spdlog::warn("sounds play unmixed: {}", error);
    }
}

}  // namespace fw::content
