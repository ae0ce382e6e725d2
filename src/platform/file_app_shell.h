// The window's shell: an export is a dated file in the data folder; an import is a file the
// player drops on the window after asking for one, or import-save.json put in the data folder.
// A file that passes its checks is held for the front end, which restarts the game on it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/app_shell.h"
#include "platform/device.h"
#include "platform/preference_store.h"

namespace fw::platform {

inline constexpr const char* kImportFileName = "import-save.json";

class FileAppShell final : public AppShell {
public:
    FileAppShell(std::filesystem::path dataDir, const PreferenceStore& prefs, const Clock& clock);

    std::string Version() const override;
    void ExportSave() override;
    void ImportSave() override;

    // A file dropped on the window; ignored unless the player asked for an import.
    void FileDropped(const std::filesystem::path& path);
    // The checked contents of an import, once: the front end restarts the game on them.
    std::optional<PreferenceEntries> TakeImport();
    // Said after the restart, so the new session tells the player what it started from.
    void NoteImported();

    const std::filesystem::path& lastExport() const { return lastExport_; }

private:
    void Import(const std::filesystem::path& path);

    std::filesystem::path dataDir_;
    const PreferenceStore& prefs_;
    const Clock& clock_;
    bool awaitingDrop_ = false;
    std::optional<PreferenceEntries> pending_;
    std::filesystem::path pendingFrom_;
    std::filesystem::path lastExport_;
};

}  // namespace fw::platform
