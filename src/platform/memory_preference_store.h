// Preference store kept in memory, for tests: same semantics as the file store, with counters
// of flushes and a switch that makes every write fail.
#pragma once

#include "platform/preference_cache.h"
#include "platform/preference_store.h"

namespace fw::platform {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    int GetInt(std::string_view key, int defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    bool HasKey(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void DeleteAll() override;
    PreferenceEntries Entries() const override { return cache_.Entries(); }
    void ReplaceAll(const PreferenceEntries& entries) override {
        cache_.Replace(entries);
        Save();
    }
    void Save() override;
    void CommitDirty() override;
    bool IsSaving() const override { return !failWrites; }
    bool TakeSaveFailureNotice() override;

    // What a restarted game would read: the committed values only, uncommitted ones lost.
    void SimulateRestart();
    const PreferenceCache& cache() const { return cache_; }

    int saveCount = 0;        // every Save() call
    int commitCount = 0;      // CommitDirty() calls that wrote something
    bool failWrites = false;  // failure double: commits fail, values stay in memory and pending

private:
    bool Commit();

    PreferenceCache cache_;
    bool noticeGiven_ = false;
    std::map<std::string, PreferenceValue, std::less<>> committed_;
};

}  // namespace fw::platform
