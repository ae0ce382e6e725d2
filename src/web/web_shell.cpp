// The shell's page side: the picker and the download in js/boot.js, the database in
// js/prefs.js. The page reaches this shell through the handle it is given at start.
#include "web/web_shell.h"

#include <emscripten/emscripten.h>

#include <cstdint>

#include <spdlog/spdlog.h>

#include "platform/build_version.h"
#include "platform/save_file.h"
#include "platform/stored_preference.h"

namespace fw::web {
namespace {

// clang-format off
EM_JS(void, fw_shell_attach, (void* shell), { Module.fwShell = shell; });
EM_JS(void, fw_shell_detach, (), { Module.fwShell = 0; });
EM_JS(int, fw_shell_version_size, (), {
    return Module.fwVersion ? lengthBytesUTF8(Module.fwVersion) : 0;
});
EM_JS(void, fw_shell_version_copy, (char* out, int size), {
    stringToUTF8(Module.fwVersion || "", out, size);
});
EM_JS(void, fw_shell_download, (const char* name, const char* text), {
    Module.fwDownload(UTF8ToString(name), UTF8ToString(text));
});
EM_JS(void, fw_shell_pick, (), { Module.fwPickSave(); });
EM_JS(int, fw_shell_can_write, (), { return Module.fwPrefs.database ? 1 : 0; });
EM_JS(void, fw_shell_import_begin, (), { Module.fwPrefs.importRows = []; });
EM_JS(void, fw_shell_import_put, (const char* key, int size, int kind, double value), {
    Module.fwPrefs.importRows.push([UTF8ToString(key, size), kind, value]);
});
EM_JS(void, fw_shell_import_commit, (), { Module.fwPrefs.importAndReload(); });
EM_JS(void, fw_store_open, (const char* url), {
    const opened = window.open(UTF8ToString(url), '_blank');
    if (opened) opened.opener = null;
    else console.warn('fillworks: the browser kept the store page from opening');
});
// clang-format on

}  // namespace

WebShell::WebShell(platform::PreferenceStore& prefs, const platform::Clock& clock)
    : prefs_(prefs), clock_(clock) {
    fw_shell_attach(this);
}

WebShell::~WebShell() {
    fw_shell_detach();
}

std::string WebShell::Version() const {
    std::string v(static_cast<size_t>(fw_shell_version_size()) + 1, '\0');
    fw_shell_version_copy(v.data(), static_cast<int>(v.size()));
    v.pop_back();
    // A page served without version.txt (a test harness) still names the game's version.
    return v.empty() ? std::string(platform::BuildVersion()) : v;
}

void WebShell::ExportSave() {
    const std::string name = platform::SaveFileName(clock_.UtcNowSeconds());
    fw_shell_download(name.c_str(), ExportText().c_str());
    Say("Downloaded " + name);
}

const std::string& WebShell::ExportText() {
    reply_ = platform::WriteSaveFile(prefs_.Entries());
    return reply_;
}

void WebShell::ImportSave() {
    if (fw_shell_can_write() == 0) {
        Say("Not imported: this browser cannot keep a save");
        return;
    }
    fw_shell_pick();
}

const std::string& WebShell::Import(std::string_view text) {
    platform::PreferenceEntries entries;
    std::string& why = reply_;
    why.clear();
    if (!platform::ReadSaveFile(text, entries, why)) {
        spdlog::warn("save import: {}", why);
        Say("Not imported: " + why);
        return why;
    }
    // Written by the page in one transaction, then the page reloads; until then the game's own
    // commits are held back, so nothing it still holds can write over the import.
    fw_shell_import_begin();
    for (const auto& [key, value] : entries) {
        const platform::StoredPreference stored = platform::ToStored(value);
        fw_shell_import_put(key.data(), static_cast<int>(key.size()), stored.kind, stored.number);
    }
    fw_shell_import_commit();
    Say("Importing the save...");
    return why;
}

void WebStorePage::Open() {
    spdlog::info("store page: opening {}", platform::kStorePageUrl);
    fw_store_open(platform::kStorePageUrl);
}

}  // namespace fw::web

// The page hands over a picked file's text with the handle it was given.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* fw_shell_import_text(void* shell, const char* text) {
    return static_cast<fw::web::WebShell*>(shell)->Import(text).c_str();
}

// The backup file's text, for makers at the console.
EMSCRIPTEN_KEEPALIVE const char* fw_shell_export_text(void* shell) {
    return static_cast<fw::web::WebShell*>(shell)->ExportText().c_str();
}
}
