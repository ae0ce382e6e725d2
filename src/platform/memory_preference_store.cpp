// In-memory preference store with a second map standing in for the file.
#include "platform/memory_preference_store.h"

#include <cmath>

namespace fw::platform {

// Reads and writes go to the typed cache, and Commit copies the cache's pending changes into
// committed_, the map that plays storage. The setters leave a change pending until CommitDirty or
// Save, while DeleteAll tries to commit at once. SimulateRestart rebuilds the cache from
// committed_ alone.
int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    return cache_.GetInt(key, defaultValue);
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return cache_.GetFloat(key, defaultValue);
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return cache_.Has(key);
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    cache_.Set(key, value);
}

void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
    cache_.Set(key, value);
}

void MemoryPreferenceStore::DeleteAll() {
    cache_.Clear();
    Commit();
}

void MemoryPreferenceStore::Save() {
    ++saveCount;
    Commit();
}

void MemoryPreferenceStore::CommitDirty() {
    if (Commit()) ++commitCount;
}

bool MemoryPreferenceStore::TakeSaveFailureNotice() {
    // Only a call made while writes work rearms the notice: two calls during one failure give
    // true, then false.
    if (!failWrites) noticeGiven_ = false;
    if (!failWrites || noticeGiven_) return false;
    noticeGiven_ = true;
    return true;
}

void MemoryPreferenceStore::SimulateRestart() {
    cache_ = PreferenceCache();
    for (const auto& [key, value] : committed_) {
        // The file store reads a non-finite float as missing; so does this one.
        const float* f = std::get_if<float>(&value);
        if (f == nullptr || std::isfinite(*f)) cache_.Load(key, value);
    }
}

bool MemoryPreferenceStore::Commit() {
    // Returning before MarkCommitted keeps the changes pending, so a later commit retries them.
    if (!cache_.HasPending() || failWrites) return false;
    // The clear comes first, or it would wipe keys set after DeleteAll.
    if (cache_.clearPending()) committed_.clear();
    for (const PreferenceCache::Item* item : cache_.dirtyItems()) {
        committed_.insert_or_assign(item->first, item->second.value);
    }
    cache_.MarkCommitted();
    return true;
}

}  // namespace fw::platform
