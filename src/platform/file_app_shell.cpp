// Export by writing a new file beside the save; import by reading one whole and checking it.
#include "platform/file_app_shell.h"

#include <fstream>
#include <system_error>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/build_version.h"
#include "platform/save_file.h"
#include "platform/small_file.h"

namespace fw::platform {

namespace fs = std::filesystem;

// Export and import both work on the data folder, and this class only reads the preference store.
// ImportSave reads the named file at once or sets awaitingDrop_, which lets FileDropped accept one
// file. Both lead to Import, which holds checked entries in pending_ until TakeImport hands them
// over. NoteImported comes after that and uses pendingFrom_ to retire the named file. The store
// and clock are held by reference, so they must outlive this object.
FileAppShell::FileAppShell(fs::path dataDir, const PreferenceStore& prefs, const Clock& clock)
    : dataDir_(std::move(dataDir)), prefs_(prefs), clock_(clock) {}

std::string FileAppShell::Version() const {
    return std::string(BuildVersion());
}

void FileAppShell::ExportSave() {
    const fs::path path = dataDir_ / SaveFileName(clock_.UtcNowSeconds());
    // Written aside and renamed, so a full disk never leaves half a backup under the real name.
    const fs::path part = fs::path(path).concat(".part");
    std::error_code ec;
    {
        // The inner block closes the stream before the rename; trunc discards a part file left by
        // an earlier attempt.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << WriteSaveFile(prefs_.Entries());
        out.flush();
        // Checked after the flush, so an error held back by buffering still stops the rename.
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) fs::rename(part, path, ec);
    if (ec) {
        // Here ec only keeps remove from throwing; its result is not read.
        fs::remove(part, ec);
        spdlog::error("save export: {} could not be written", path.string());
        Say("Export failed: the data folder cannot be written");
        return;
    }
    lastExport_ = path;
    spdlog::info("save export: {}", path.string());
    Say(fmt::format("Exported {} to {}", path.filename().string(), dataDir_.string()));
}

void FileAppShell::ImportSave() {
    const fs::path named = dataDir_ / kImportFileName;
    std::error_code ec;
    // A lookup that fails counts as no file, so the player is asked for a drop instead.
    if (fs::exists(named, ec)) {
        Import(named);
        return;
    }
    awaitingDrop_ = true;
    Say(fmt::format("Drop a save file on the window, or put {} in {}", kImportFileName,
                    dataDir_.string()));
}

void FileAppShell::FileDropped(const fs::path& path) {
    if (!awaitingDrop_) {
        spdlog::info("save import: {} was dropped without an import asked for; ignored",
                     path.string());
        return;
    }
    Import(path);
}

void FileAppShell::Import(const fs::path& path) {
    // Cleared before the checks, so a refused file uses up the request and the player must ask
    // again.
    awaitingDrop_ = false;
    std::string text, why;
    if (ReadSmallFile(path, kMaxSaveFileBytes, text, why) != SmallFileStatus::Ok) {
        spdlog::warn("save import: {} {}", path.string(), why);
        Say("Not imported: the file cannot be read");
        return;
    }
    PreferenceEntries entries;
    if (!ReadSaveFile(text, entries, why)) {
        spdlog::warn("save import: {}: {}", path.string(), why);
        Say("Not imported: " + why);
        return;
    }
    spdlog::info("save import: {} keys from {}", entries.size(), path.string());
    // Reached only after both checks, so a refused file leaves an import already waiting
    // untouched.
    pending_ = std::move(entries);
    pendingFrom_ = path;
}

std::optional<PreferenceEntries> FileAppShell::TakeImport() {
    std::optional<PreferenceEntries> out = std::move(pending_);
    // A moved-from optional still holds a value; without the reset a second call would return an
    // import again.
    pending_.reset();
    return out;
}

void FileAppShell::NoteImported() {
    // The named file has done its job; left there, the next import would take it again.
    if (pendingFrom_.filename() == kImportFileName) {
        std::error_code ec;
        // concat edits in place, hence the copy: import-save.json becomes import-save.json.done. A
        // failed rename is passed over, as the import itself has been taken.
        fs::rename(pendingFrom_, fs::path(pendingFrom_).concat(".done"), ec);
    }
    Say("Save imported!");
}

}  // namespace fw::platform
