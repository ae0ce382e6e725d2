// The backup file's writer and its checking reader.
#include "platform/save_file.h"

#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/stored_preference.h"
#include "platform/utc_time.h"

namespace fw::platform {
namespace {

// Turns preference entries into a versioned JSON document and back. Each key is stored with its
// type name beside its value, because a JSON number alone would not tell int 3 from float 3.0.
// Reading checks the envelope first, then each key through ReadInt or ReadFloat, and hands the
// entries over only once all have passed.
constexpr std::string_view kFormat = "fillworks-save";
constexpr int kVersion = 1;

bool ReadInt(const nlohmann::json& v, int& out) {
    if (v.is_number_integer()) {
        const auto wide = v.get<long long>();
        // An unsigned value above the signed 64-bit range could turn negative in wide and slip
        // through the check below, so unsigned values are compared unsigned first.
        if (v.is_number_unsigned() && v.get<unsigned long long>() > 0x7fffffffULL) return false;
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(wide);
        return true;
    }
    // A script may write 3 as 3.0.
    return v.is_number_float() && IntFromNumber(v.get<double>(), out);
}

// Writers spell the floats JSON has no number for as strings; those read as missing.
enum class FloatRead { Value, NotStored, Bad };
// Separates a float that is merely absent from a damaged one: the three spelled-out names and
// numbers too large for a float are NotStored, while other strings and non-numbers are Bad. A
// plain integer such as 3 is accepted as 3.0.
FloatRead ReadFloat(const nlohmann::json& v, float& out) {
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        return s == "NaN" || s == "Infinity" || s == "-Infinity" ? FloatRead::NotStored
                                                                 : FloatRead::Bad;
    }
    if (!v.is_number()) return FloatRead::Bad;
    out = static_cast<float>(v.get<double>());
    return std::isfinite(out) ? FloatRead::Value : FloatRead::NotStored;
}

}  // namespace

std::string WriteSaveFile(const PreferenceEntries& entries) {
    nlohmann::json keys = nlohmann::json::object();
    for (const auto& [key, value] : entries) {
        nlohmann::json entry;
        if (const int* i = std::get_if<int>(&value)) {
            entry = {{"type", "int"}, {"value", *i}};
        } else {
            const float f = std::get<float>(value);
            // Widened to double, a float prints exactly and reads back to the same float.
            entry = {{"type", "float"}};
            // JSON numbers cannot express NaN or an infinity, so these become strings that
            // ReadFloat recognises. NaN is tested before the sign, since NaN > 0 is false and it
            // would come out as "-Infinity".
            if (std::isfinite(f))
                entry["value"] = static_cast<double>(f);
            else
                entry["value"] = std::isnan(f) ? "NaN" : f > 0 ? "Infinity" : "-Infinity";
        }
        keys[key] = std::move(entry);
    }
    const nlohmann::json file = {{"format", kFormat}, {"version", kVersion}, {"keys", keys}};
    // Replaced, not thrown: a key of broken UTF-8 must not lose the rest of the backup.
    return file.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool ReadSaveFile(std::string_view text, PreferenceEntries& out, std::string& why) {
    out.clear();
    // Checked before parsing, so an oversized text costs no parse. Exactly 4194304 bytes is still
    // accepted.
    if (text.size() > kMaxSaveFileBytes) {
        why = "the file is too large to be a save";
        return false;
    }
    // The false turns parse exceptions off; malformed text gives a discarded value instead.
    const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
    if (file.is_discarded()) {
        why = "the file is not a save (not JSON)";
        return false;
    }
    if (!file.is_object() || file.value("format", "") != kFormat || !file.contains("keys") ||
        !file["keys"].is_object() || !file.contains("version") ||
        !file["version"].is_number_integer()) {
        why = "the file is not a Fillworks save";
        return false;
    }
    // Only higher versions are refused here: with kVersion at 1, a file marked 2 stops and one
    // marked 1 goes on.
    if (file["version"].get<long long>() > kVersion) {
        why = "the save is from a newer version of the game";
        return false;
    }
    PreferenceEntries entries;
    entries.reserve(file["keys"].size());
    for (const auto& [key, entry] : file["keys"].items()) {
        const nlohmann::json* type =
            entry.is_object() && entry.contains("type") ? &entry["type"] : nullptr;
        const bool hasValue = entry.is_object() && entry.contains("value");
        // The value must match its declared type. An unknown type, a missing field or an int that
        // does not fit falls through to the damaged-key message below and rejects the whole file.
        if (type != nullptr && hasValue && *type == "int") {
            int i = 0;
            if (ReadInt(entry["value"], i)) {
                entries.emplace_back(key, i);
                continue;
            }
        } else if (type != nullptr && hasValue && *type == "float") {
            float f = 0.0f;
            const FloatRead read = ReadFloat(entry["value"], f);
            if (read == FloatRead::Value) entries.emplace_back(key, f);
            if (read == FloatRead::NotStored)
                spdlog::warn("save file: key '{}' holds no finite number; left out", key);
            // NotStored moves on as well, so a key holding "NaN" is dropped with a warning while
            // the rest of the save still loads.
            if (read != FloatRead::Bad) continue;
        }
        why = fmt::format("the save's key '{}' is damaged", key);
        return false;
    }
    // Filled only here, so every failure above leaves out empty rather than half read.
    out = std::move(entries);
    return true;
}

std::string SaveFileName(double utcSeconds) {
    return "fillworks-save-" + FormatUtcCompact(utcSeconds) + ".json";
}

}  // namespace fw::platform
