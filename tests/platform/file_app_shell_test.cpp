// The window's backup: an export lands in the data folder and imports back; an import is held
// for the restart only when the file passes its checks and the player asked for it.
#include "platform/file_app_shell.h"

#include <gtest/gtest.h>

#include "platform/device_services.h"
#include "platform/memory_preference_store.h"
#include "platform/save_file.h"
#include "test_support.h"

namespace fw::platform {
namespace {

class FileAppShellTest : public ::testing::Test {
protected:
    // Takes the waiting notice and fails the test if there is none. Tests also call it just to
    // clear the prompt that ImportSave leaves, so that the next notice is the outcome.
    std::string Notice() {
        std::string line;
        EXPECT_TRUE(shell.TakeNotice(line));
        return line;
    }

    // The shell is built from the three members above it, so it has to be declared last: members
    // are constructed in this order and destroyed in reverse.
    testing::TempDir dir;
    MemoryPreferenceStore prefs;
    ManualClock clock{kUtc2026};
    FileAppShell shell{dir.path(), prefs, clock};
};

TEST_F(FileAppShellTest, AnExportIsADatedFileThatImportsBack) {
    prefs.SetFloat("coinCount", 99.5f);
    prefs.SetInt("linelvl", 4);
    shell.ExportSave();
    // The name carries the clock's UTC time, here the first second of 2026.
    const auto path = dir / "fillworks-save-20260101T000000Z.json";
    EXPECT_EQ(shell.lastExport(), path);
    EXPECT_NE(Notice().find(dir.path().string()), std::string::npos) << "says where";
    // No partly written file may be left beside the finished export.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path).concat(".part")));

    // Asking first is what makes the shell accept the drop that follows.
    shell.ImportSave();
    EXPECT_NE(Notice().find("Drop a save file"), std::string::npos);
    shell.FileDropped(path);
    const auto entries = shell.TakeImport();
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(*entries, prefs.Entries());
    EXPECT_FALSE(shell.TakeImport().has_value()) << "handed out once";
}

TEST_F(FileAppShellTest, ADropNobodyAskedForIsIgnored) {
    // The file is a valid save, so the missing request is the only reason to ignore it.
    testing::WriteFile(dir / "a.json", WriteSaveFile({{"linelvl", 1}}));
    shell.FileDropped(dir / "a.json");
    EXPECT_FALSE(shell.TakeImport().has_value());
    std::string line;
    EXPECT_FALSE(shell.TakeNotice(line));
}

TEST_F(FileAppShellTest, ABrokenOrMissingFileChangesNothingAndSaysWhy) {
    // The escape ends before the P, which is not a hex digit, so the first byte is 0x89 and the
    // content cannot be JSON.
    testing::WriteFile(dir / "photo.json", "\x89PNG");
    shell.ImportSave();
    Notice();
    shell.FileDropped(dir / "photo.json");
    EXPECT_FALSE(shell.TakeImport().has_value());
    EXPECT_EQ(Notice(), "Not imported: the file is not a save (not JSON)");

    // A new request, so that the missing file is refused for being unreadable and not for coming
    // unasked.
    shell.ImportSave();
    Notice();
    shell.FileDropped(dir / "gone.json");
    EXPECT_FALSE(shell.TakeImport().has_value());
    EXPECT_EQ(Notice(), "Not imported: the file cannot be read");
}

TEST_F(FileAppShellTest, TheNamedFileInTheDataFolderIsTakenOnce) {
    // A file of this name in the data folder is taken by ImportSave itself, with no drop needed.
    testing::WriteFile(dir / kImportFileName, WriteSaveFile({{"linelvl", 9}}));
    shell.ImportSave();
    const auto entries = shell.TakeImport();
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(*entries, (PreferenceEntries{{"linelvl", 9}}));
    shell.NoteImported();
    EXPECT_EQ(Notice(), "Save imported!");
    EXPECT_FALSE(std::filesystem::exists(dir / kImportFileName));
    shell.ImportSave();
    EXPECT_FALSE(shell.TakeImport().has_value()) << "not imported again at the next tap";
}

}  // namespace
}  // namespace fw::platform
