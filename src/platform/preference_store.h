// Key-value store of the player's progress: int and float values under string keys.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace fw::platform {

// What the player is told, in the message banner, while progress cannot be written; every
// front end (the browser build too) shows this same text.
inline constexpr std::string_view kSaveFailedMessage = "Progress is not being saved!";

using PreferenceValue = std::variant<int, float>;
// Every key with its value, in key order: what a backup file holds.
using PreferenceEntries = std::vector<std::pair<std::string, PreferenceValue>>;

// How opening a store went; every backend opens with one of these.
enum class PreferenceOpenOutcome {
    Fresh,       // there was no earlier data: a new file was started
    Reused,      // the existing file was opened with its keys
    Recovered,   // the file could not be read: it was moved aside and a new one started
    MemoryOnly,  // no file could be used: values live in memory for this run only
    ReadOnly,    // the save was read but cannot be written: it is shown, progress is not kept
    InUse,       // another copy of the game holds the data folder; nothing was read
};

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void DeleteAll() = 0;
    // Every key as the game reads it now, pending changes included.
    virtual PreferenceEntries Entries() const = 0;
    // Everything replaced by `entries` in one durable commit, so a crash leaves the old save or
    // the new one, never an empty one in between.
    virtual void ReplaceAll(const PreferenceEntries& entries) = 0;

    // Immediate durable commit of every pending change.
    virtual void Save() = 0;
    // Called once at the end of every frame: writes the keys changed since the last commit.
    virtual void CommitDirty() = 0;

    // False while changes cannot reach storage: writes fail (they are kept in memory and
    // retried) or the save was opened read-only. A failed final save is known by this.
    virtual bool IsSaving() const { return true; }
    // True once each time saving starts failing: the cue for the message banner.
    virtual bool TakeSaveFailureNotice() { return false; }
};

}  // namespace fw::platform
