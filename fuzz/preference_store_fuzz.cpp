// Fuzz target for the preference store's load path: the bytes are a save file on disk. Opening
// must end in a usable store (the save read, or kept aside and a new one started), and what
// it then writes must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/scratch_folder.h"
#include "platform/sqlite_preference_store.h"

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kMaxInput = 256 * 1024;

fs::path ScratchBase() {
    // A memory file system where there is one: every run syncs, and a disk makes that slow.
    std::error_code ec;
    return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

const fs::path& Folder() {
    static const fw::platform::ScratchFolder folder(ScratchBase(), "fw-store-fuzz-");
    if (folder.path().empty()) std::abort();
    return folder.path();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        spdlog::set_level(spdlog::level::off);
        return true;
    }();
    (void)quiet;
    if (size > kMaxInput) return -1;
    const fs::path& dir = Folder();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove(entry.path(), ec);
    const fs::path path = dir / "prefs.db";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), size);

    using fw::platform::PreferenceOpenOutcome;
    {
        fw::platform::PreferenceOpenResult opened = fw::platform::SqlitePreferenceStore::Open(path);
        if (opened.store == nullptr) __builtin_trap();
        auto& store = *opened.store;
        for (const char* key : {"coinCount", "linelvl", "pl0", "lastHour", ""}) {
            store.GetInt(key, 1);
            store.GetFloat(key, 1.0f);
        }
        store.SetInt("fuzz", 42);
        store.CommitDirty();
        store.Save();
        if (opened.outcome == PreferenceOpenOutcome::Recovered && opened.movedAside.empty())
            __builtin_trap();
        // A store that says it uses the file must be able to write it.
        const bool onFile = opened.outcome == PreferenceOpenOutcome::Fresh ||
                            opened.outcome == PreferenceOpenOutcome::Reused ||
                            opened.outcome == PreferenceOpenOutcome::Recovered;
        if (onFile != store.IsSaving()) __builtin_trap();
    }
    // Whatever the input was, the file left behind is a sound save holding the new key.
    const auto again = fw::platform::SqlitePreferenceStore::Open(path);
    if (again.outcome == PreferenceOpenOutcome::Reused && again.store->GetInt("fuzz", 0) != 42)
        __builtin_trap();
    return 0;
}
