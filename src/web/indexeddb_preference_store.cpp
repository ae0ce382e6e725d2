// The C++ half of the IndexedDB store; the database work is in js/prefs.js (Module.fwPrefs).
#include "web/indexeddb_preference_store.h"

#include <emscripten/emscripten.h>

#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/stored_preference.h"

namespace fw::web {
namespace {

// clang-format off
EM_JS(int, fw_prefs_state, (), { return Module.fwPrefs.state(); });
EM_JS(int, fw_prefs_count, (), { return Module.fwPrefs.snapshot.length; });
EM_JS(int, fw_prefs_key_size, (int i), {
    return lengthBytesUTF8(Module.fwPrefs.snapshot[i][0]);
});
// stringToUTF8 counts the terminating zero in the size it is given, so the caller's buffer must be
// one byte longer than fw_prefs_key_size reports.
EM_JS(void, fw_prefs_key_copy, (int i, char* out, int size), {
    stringToUTF8(Module.fwPrefs.snapshot[i][0], out, size);
});
EM_JS(int, fw_prefs_kind, (int i), { return Module.fwPrefs.snapshot[i][1]; });
EM_JS(double, fw_prefs_value, (int i), { return Module.fwPrefs.snapshot[i][2]; });
// Row indices are meaningless after this, so it may run only when the last row has been read.
EM_JS(void, fw_prefs_forget_snapshot, (), { Module.fwPrefs.snapshot = []; });
EM_JS(int, fw_prefs_problem_size, (), { return lengthBytesUTF8(Module.fwPrefs.problem); });
EM_JS(void, fw_prefs_problem_copy, (char* out, int size), {
    stringToUTF8(Module.fwPrefs.problem, out, size);
});
EM_JS(void, fw_prefs_clear, (), { Module.fwPrefs.clear(); });
// The key travels with its length, so the script does not depend on a terminating zero to find its
// end.
EM_JS(void, fw_prefs_put, (const char* key, int size, int kind, double value), {
    Module.fwPrefs.put(UTF8ToString(key, size), kind, value);
});
EM_JS(int, fw_prefs_commit, (int durable), { return Module.fwPrefs.commit(!!durable); });
EM_JS(int, fw_prefs_completed, (), { return Module.fwPrefs.completed; });
// clang-format on

constexpr int kStateFresh = 0, kStateReused = 1;

// The buffer has a spare byte for the terminator the script writes, and pop_back drops it again: a
// 5-byte key gets 6 bytes, then shrinks to 5.
std::string SnapshotKey(int i) {
    std::string key(static_cast<size_t>(fw_prefs_key_size(i)) + 1, '\0');
    fw_prefs_key_copy(i, key.data(), static_cast<int>(key.size()));
    key.pop_back();
    return key;
}

}  // namespace

// Builds the store from the page's snapshot, whose rows are key, kind and number. Any state other
// than fresh or reused gives a memory-only store with an empty cache, and the snapshot is not
// looked at.
IndexedDbPreferenceStore::OpenResult IndexedDbPreferenceStore::Open() {
    OpenResult result;
    const int state = fw_prefs_state();
    if (state != kStateFresh && state != kStateReused) {
        result.problem.assign(static_cast<size_t>(fw_prefs_problem_size()) + 1, '\0');
        fw_prefs_problem_copy(result.problem.data(), static_cast<int>(result.problem.size()));
        result.problem.pop_back();
        spdlog::error(
            "prefs: the browser's database is unavailable ({}); progress is kept in "
            "memory for this visit only",
            result.problem);
        result.outcome = platform::PreferenceOpenOutcome::MemoryOnly;
        // The constructor is private, so make_unique could not reach it; the same holds for the
        // store made below.
        result.store.reset(new IndexedDbPreferenceStore(true));
        return result;
    }
    result.store.reset(new IndexedDbPreferenceStore(false));
    const int count = fw_prefs_count();
    for (int i = 0; i < count; ++i) {
        std::string key = SnapshotKey(i);
        const double value = fw_prefs_value(i);
        // Inside the switch, continue goes on to the next row, while break falls through to the
        // warning below. A loaded row therefore never warns, and the key is moved from only on the
        // paths that skip the warning.
        switch (fw_prefs_kind(i)) {
            case platform::kPreferenceKindInt:
                if (int whole = 0; platform::IntFromNumber(value, whole)) {
                    result.store->cache_.Load(std::move(key), whole);
                    continue;
                }
                break;
            case platform::kPreferenceKindFloat:
                // As in the SQLite store: an infinite or NaN balance must not come back.
                if (std::isfinite(static_cast<float>(value))) {
                    // The test is made on the narrowed value because that is what gets cached:
                    // 1e39 is finite as a double but infinite as a float.
                    result.store->cache_.Load(std::move(key), static_cast<float>(value));
                    continue;
                }
                break;
            default:
                break;
        }
        spdlog::warn("prefs: key '{}' holds a value of no known type; it reads as its default",
                     key);
    }
    fw_prefs_forget_snapshot();
    result.outcome = state == kStateReused ? platform::PreferenceOpenOutcome::Reused
                                           : platform::PreferenceOpenOutcome::Fresh;
    return result;
}

// Starts a last durable transaction but does not wait for it to complete.
IndexedDbPreferenceStore::~IndexedDbPreferenceStore() {
    if (cache_.HasPending()) Save();
}

int IndexedDbPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    return cache_.GetInt(key, defaultValue);
}

float IndexedDbPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return cache_.GetFloat(key, defaultValue);
}

bool IndexedDbPreferenceStore::HasKey(std::string_view key) const {
    return cache_.Has(key);
}

void IndexedDbPreferenceStore::SetInt(std::string_view key, int value) {
    cache_.Set(key, value);
}

void IndexedDbPreferenceStore::SetFloat(std::string_view key, float value) {
    cache_.Set(key, value);
}

// Committed at once, without waiting for the frame's CommitDirty.
void IndexedDbPreferenceStore::DeleteAll() {
    cache_.Clear();
    Commit(true);
}

// Commits even with nothing pending, so lastSave_ moves to a new transaction.
void IndexedDbPreferenceStore::Save() {
    Commit(true);
}

void IndexedDbPreferenceStore::CommitDirty() {
    if (cache_.HasPending()) Commit(false);
}

bool IndexedDbPreferenceStore::SaveCompleted() const {
    // Transactions complete in order, so one number is enough: with lastSave_ at 7, a completed
    // count of 6 is not yet saved, while 7 or 8 is.
    return memoryOnly_ || fw_prefs_completed() >= lastSave_;
}

void IndexedDbPreferenceStore::Commit(bool durable) {
    if (memoryOnly_) {
        // Nothing is written, but the changes still have to stop counting as pending.
        cache_.MarkCommitted();
        return;
    }
    // A failed transaction is put again by the script with the next one, so the cache can
    // call these keys committed now.
    if (cache_.clearPending()) fw_prefs_clear();
    // The clear goes before the puts, so keys set after a DeleteAll in the same frame survive it.
    for (const platform::PreferenceCache::Item* item : cache_.dirtyItems()) {
        const std::string& key = item->first;
        const platform::StoredPreference stored = platform::ToStored(item->second.value);
        fw_prefs_put(key.data(), static_cast<int>(key.size()), stored.kind, stored.number);
    }
    cache_.MarkCommitted();
    const int id = fw_prefs_commit(durable ? 1 : 0);
    // Ordinary frame commits leave lastSave_ alone, so SaveCompleted keeps answering for the last
    // Save.
    if (durable) lastSave_ = id;
}

}  // namespace fw::web
