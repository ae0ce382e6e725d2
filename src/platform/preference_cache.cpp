// Typed reads and change tracking of the cached preferences.
#include "platform/preference_cache.h"

namespace fw::platform {

// Keeps the values in an ordered map and lists the changed entries in dirty_ as pointers into that
// map. Set flags and lists an entry, and the owning store writes the list out and then calls
// MarkCommitted to reset it. The flag keeps an entry from being listed twice, however often it is
// set between commits.
PreferenceCache::PreferenceCache() {
    // A frame rarely changes more keys than this, so steady-state commits never reallocate.
    dirty_.reserve(64);
}

int PreferenceCache::GetInt(std::string_view key, int defaultValue) const {
    const auto it = items_.find(key);
    if (it == items_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second.value);
    return value != nullptr ? *value : defaultValue;
}

float PreferenceCache::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = items_.find(key);
    if (it == items_.end()) return defaultValue;
    if (const float* value = std::get_if<float>(&it->second.value)) return *value;
    // The variant holds an int or a float, so std::get cannot throw here: a stored 3 reads as 3.0.
    return static_cast<float>(std::get<int>(it->second.value));
}

bool PreferenceCache::Has(std::string_view key) const {
    return items_.find(key) != items_.end();
}

void PreferenceCache::Set(std::string_view key, PreferenceValue value) {
    auto it = items_.find(key);
    if (it == items_.end()) {
        it = items_.emplace(std::string(key), Entry{value, false}).first;
    } else if (it->second.value == value) {
        // Variants compare type first, so float 3.0 over int 3 is a change and does not stop here.
        return;
    } else {
        it->second.value = value;
    }
    if (!it->second.dirty) {
        it->second.dirty = true;
        // Inserting other keys never moves a map node, so the pointer stays valid.
        dirty_.push_back(&*it);
    }
}

void PreferenceCache::Load(std::string key, PreferenceValue value) {
    items_.insert_or_assign(std::move(key), Entry{value, false});
}

void PreferenceCache::Clear() {
    items_.clear();
    // These pointers refer to the entries just destroyed.
    dirty_.clear();
    clearPending_ = true;
}

void PreferenceCache::MarkCommitted() {
    for (Item* item : dirty_) item->second.dirty = false;
    dirty_.clear();
    clearPending_ = false;
}

PreferenceEntries PreferenceCache::Entries() const {
    PreferenceEntries out;
    out.reserve(items_.size());
    for (const auto& [key, entry] : items_) out.emplace_back(key, entry.value);
    return out;
}

void PreferenceCache::Replace(const PreferenceEntries& entries) {
    Clear();
    for (const auto& [key, value] : entries) Set(key, value);
}

}  // namespace fw::platform
