// Preference store in the browser's IndexedDB: every key cached in memory, the keys changed
// during a frame put in one transaction at its end, a Save a transaction whose completion is
// tracked. The page reads the database before the game starts (js/prefs.js), so opening is
// synchronous here; transactions complete later, in the order they were made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/preference_cache.h"
#include "platform/preference_store.h"

namespace fw::web {

class IndexedDbPreferenceStore final : public platform::PreferenceStore {
public:
    struct OpenResult {
        std::unique_ptr<IndexedDbPreferenceStore> store;  // never null
        platform::PreferenceOpenOutcome outcome = platform::PreferenceOpenOutcome::Fresh;
        std::string problem;  // why, when MemoryOnly
    };
    // Takes the keys the page read; when the database could not be opened the store keeps
    // values in memory only and never writes, so an existing save is not overwritten.
    static OpenResult Open();

    ~IndexedDbPreferenceStore() override;  // saves what is still pending

    int GetInt(std::string_view key, int defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    bool HasKey(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void DeleteAll() override;
    platform::PreferenceEntries Entries() const override { return cache_.Entries(); }
    void ReplaceAll(const platform::PreferenceEntries& entries) override {
        cache_.Replace(entries);
        Save();
    }
    // Starts a durable transaction; it counts as saved once SaveCompleted() says so.
    void Save() override;
    void CommitDirty() override;

    bool IsSaving() const override { return !memoryOnly_; }
    // Whether the last Save's transaction, and every one before it, has completed.
    bool SaveCompleted() const;

private:
    explicit IndexedDbPreferenceStore(bool memoryOnly) : memoryOnly_(memoryOnly) {}
    void Commit(bool durable);

    platform::PreferenceCache cache_;
    bool memoryOnly_ = false;
    std::int32_t lastSave_ = 0;
};

}  // namespace fw::web
