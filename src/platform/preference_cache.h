// Every preference held in memory with the set of keys changed since the last commit; the
// store backends share it so they read and type values the same way.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/preference_store.h"

namespace fw::platform {

class PreferenceCache {
public:
    struct Entry {
        PreferenceValue value;
        bool dirty = false;
    };
    using Map = std::map<std::string, Entry, std::less<>>;
    using Item = Map::value_type;

    PreferenceCache();
    // The pending list points into the map: moving keeps those nodes, copying would not.
    PreferenceCache(const PreferenceCache&) = delete;
    PreferenceCache& operator=(const PreferenceCache&) = delete;
    PreferenceCache(PreferenceCache&&) = default;
    PreferenceCache& operator=(PreferenceCache&&) = default;

    // A key keeps the type it was last set with. GetFloat of an int key widens it (exact for
    // any level or count); GetInt of a float key returns the default rather than silently
    // truncating a balance.
    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    bool Has(std::string_view key) const;
    // Setting the value a key already holds changes nothing and commits nothing.
    void Set(std::string_view key, PreferenceValue value);
    // A value read back from storage: present but not pending.
    void Load(std::string key, PreferenceValue value);
    // Drops every key and remembers that storage must be emptied at the next commit.
    void Clear();
    // Clear, then every entry set: one commit writes them all.
    void Replace(const PreferenceEntries& entries);

    bool HasPending() const { return clearPending_ || !dirty_.empty(); }
    bool clearPending() const { return clearPending_; }
    const std::vector<Item*>& dirtyItems() const { return dirty_; }
    void MarkCommitted();
    const Map& items() const { return items_; }
    PreferenceEntries Entries() const;

private:
    Map items_;
    std::vector<Item*> dirty_;
    bool clearPending_ = false;
};

}  // namespace fw::platform
