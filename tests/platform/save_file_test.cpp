// The backup file: what the page's exporter and the desktop write reads back the same, and a
// broken or foreign file is refused whole with a reason.
#include "platform/save_file.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace fw::platform {
namespace {

// Runs the backup file's writer and reader against each other, then the reader alone on text from
// other writers and on a table of bad files. The round trip compares keys, types and values, so an
// int may not come back as a float. The refusal cases share one parameterised test, which expects
// the exact reason and an empty result. A new way for a file to be bad needs only another row in
// that table.
TEST(SaveFile, ReadsWhatItWritesExactly) {
    // Awkward values on purpose: an empty key, a float with no exact decimal form, the smallest
    // denormal and a non-ASCII key. They are listed in key order because entries come back sorted
    // and are compared by position.
    const PreferenceEntries entries = {{"", 5},
                                       {"coinCount", 0.1f},
                                       {"den", std::numeric_limits<float>::denorm_min()},
                                       {"linelvl", -3},
                                       {"\xc3\xa9t\xc3\xa9", -0.0f}};
    PreferenceEntries back;
    std::string why;
    ASSERT_TRUE(ReadSaveFile(WriteSaveFile(entries), back, why)) << why;
    ASSERT_EQ(back.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(back[i].first, entries[i].first);
        EXPECT_EQ(back[i].second.index(), entries[i].second.index()) << entries[i].first;
        EXPECT_EQ(back[i].second, entries[i].second) << entries[i].first;
    }
    // Needed on top of the comparison above, since -0.0f == 0.0f is true.
    EXPECT_TRUE(std::signbit(std::get<float>(back[4].second))) << "-0 stays negative";
}

// As the older page exporter and scripts/web-save-from-db wrote it: numbers as JavaScript and
// Python print them, floats JSON cannot hold as strings.
TEST(SaveFile, ReadsFilesOtherWritersMade) {
    // 3.0 is accepted as an int because it is whole, and 5 becomes 5.0f. 1e300 is a valid JSON
    // number but beyond float range, so it is dropped like the NaN and the infinity.
    const std::string text = R"({"format": "fillworks-save", "version": 1, "keys": {
        "whole": {"type": "float", "value": 5},
        "lvl": {"type": "int", "value": 3.0},
        "nan": {"type": "float", "value": "NaN"},
        "inf": {"type": "float", "value": "-Infinity"},
        "big": {"type": "float", "value": 1e300}}})";
    PreferenceEntries back;
    std::string why;
    ASSERT_TRUE(ReadSaveFile(text, back, why)) << why;
    // lvl comes before whole although the text has them the other way round.
    const PreferenceEntries want = {{"lvl", 3}, {"whole", 5.0f}};
    EXPECT_EQ(back, want) << "non-finite floats are left out, as the stores would read them";
}

// name becomes part of the test's name, so it has to be unique and free of spaces; why is compared
// word for word.
struct BadFile {
    const char* name;
    std::string text;
    const char* why;
};

class SaveFileRefuses : public ::testing::TestWithParam<BadFile> {};

TEST_P(SaveFileRefuses, TheWholeFileWithAReason) {
    // Starts filled so that the last check proves the reader empties it on failure.
    PreferenceEntries out = {{"untouched", 1}};
    std::string why;
    EXPECT_FALSE(ReadSaveFile(GetParam().text, out, why));
    EXPECT_EQ(why, GetParam().why);
    EXPECT_TRUE(out.empty()) << "nothing half read is handed back";
}

// Ends right after "keys":, so a case adds the keys object and the brace that closes the file.
// Truncated leaves two braces unclosed.
const std::string kHead = R"({"format":"fillworks-save","version":1,"keys":)";

// UnknownType puts a good key before the bad one, so a partial result would show. 2147483648 is
// one more than an int holds. "12" is refused for a float although "NaN" is accepted as text.
// TooLarge is one byte over the limit and not JSON either, so its reason shows that the size is
// judged first.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFileRefuses,
    ::testing::Values(
        BadFile{"NotJson", "PK\x03\x04 a zip", "the file is not a save (not JSON)"},
        BadFile{"Truncated", kHead + R"({"a":{"type":"int","value":1})",
                "the file is not a save (not JSON)"},
        BadFile{"OtherJson", R"({"name":"something else"})", "the file is not a Fillworks save"},
        BadFile{"NoVersion", R"({"format":"fillworks-save","keys":{}})",
                "the file is not a Fillworks save"},
        BadFile{"KeysNotObject", kHead + "[]}", "the file is not a Fillworks save"},
        BadFile{"Newer", R"({"format":"fillworks-save","version":2,"keys":{}})",
                "the save is from a newer version of the game"},
        BadFile{"UnknownType",
                kHead + R"({"ok":{"type":"int","value":1},"a":{"type":"str","value":1}}})",
                "the save's key 'a' is damaged"},
        BadFile{"FractionalInt", kHead + R"({"a":{"type":"int","value":1.5}}})",
                "the save's key 'a' is damaged"},
        BadFile{"IntOutOfRange", kHead + R"({"a":{"type":"int","value":2147483648}}})",
                "the save's key 'a' is damaged"},
        BadFile{"FloatAsText", kHead + R"({"a":{"type":"float","value":"12"}}})",
                "the save's key 'a' is damaged"},
        BadFile{"NoValue", kHead + R"({"a":{"type":"float"}}})", "the save's key 'a' is damaged"},
        BadFile{"TooLarge", std::string(kMaxSaveFileBytes + 1, ' '),
                "the file is too large to be a save"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace fw::platform
