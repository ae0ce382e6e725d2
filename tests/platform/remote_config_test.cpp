// Remote config: missing and malformed files, strict types reported once per key.
#include <cmath>
#include <limits>
#include <ostream>
#include <variant>

#include <gtest/gtest.h>

#include "platform/json_remote_config.h"
#include "platform/memory_remote_config.h"
#include "test_support.h"

namespace fw::platform {
namespace {

using testing::LogCapture;

// Covers how remote values are loaded and how strictly they are read. A config comes from a file,
// from text or from values set in memory, and the getters then return either a value of a fitting
// type or the caller's default. Load problems show in state() and in the log, while a value of the
// wrong type is warned about when it is read. LogCapture is created before the calls under test so
// that their lines can be counted.
TEST(JsonRemoteConfigTest, MissingFileGivesEveryDefaultWithOneInfoLine) {
    testing::TempDir dir;
    LogCapture log;
    const auto config = JsonRemoteConfig::FromFile(dir / "remote.json");
    EXPECT_EQ(config.state(), JsonRemoteConfig::LoadState::Missing);
    EXPECT_EQ(config.GetInt("intersec", 120), 120);
    EXPECT_FLOAT_EQ(config.GetFloat("gamespeed", 1.0f), 1.0f);
    EXPECT_TRUE(config.GetBool("resetdelayinter", true));
    // A missing file is a normal case, so it gets one info line and neither a warning nor an
    // error.
    EXPECT_EQ(log.Lines("info").size(), 1u);
    EXPECT_TRUE(log.Lines("warning").empty());
    EXPECT_TRUE(log.Lines("error").empty());
}

TEST(JsonRemoteConfigTest, ReadsAFile) {
    testing::TempDir dir;
    testing::WriteFile(dir / "remote.json",
                       R"({"gamespeed": 2.5, "intersec": 90, "resetdelayinter": false})");
    const auto config = JsonRemoteConfig::FromFile(dir / "remote.json");
    EXPECT_EQ(config.state(), JsonRemoteConfig::LoadState::Loaded);
    EXPECT_FLOAT_EQ(config.GetFloat("gamespeed", 1.0f), 2.5f);
    EXPECT_EQ(config.GetInt("intersec", 120), 90);
    EXPECT_FALSE(config.GetBool("resetdelayinter", true));
}

TEST(JsonRemoteConfigTest, UnreadableFileIsAnErrorAndDefaults) {
    testing::TempDir dir;
    // A folder under the file's name exists but cannot be read as a file, which separates
    // Unreadable from Missing without relying on permissions, which root would bypass.
    std::filesystem::create_directory(dir / "remote.json");
    LogCapture log;
    const auto config = JsonRemoteConfig::FromFile(dir / "remote.json");
    EXPECT_EQ(config.state(), JsonRemoteConfig::LoadState::Unreadable);
    // Asserted, not just expected, because the next line indexes the first entry.
    ASSERT_EQ(log.Lines("error").size(), 1u);
    EXPECT_NE(log.Lines("error")[0].find((dir / "remote.json").string()), std::string::npos);
}

struct MalformedCase {
    const char* text;
    int line;
    int column;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it the parameter would be printed as raw bytes.
void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << "error at line " << c.line << " column " << c.column;
}

class MalformedJsonTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedJsonTest, OneErrorLineNamesFileAndPositionAndEveryKeyDefaults) {
    const MalformedCase& c = GetParam();
    LogCapture log;
    const auto config = JsonRemoteConfig::FromText(c.text, "assets/config/remote.json");
    EXPECT_EQ(config.state(), JsonRemoteConfig::LoadState::Malformed);
    EXPECT_EQ(config.errorLine(), c.line);
    const auto errors = log.Lines("error");
    ASSERT_EQ(errors.size(), 1u);
    const std::string position = fmt::format("line {}, column {}", c.line, c.column);
    EXPECT_NE(errors[0].find("assets/config/remote.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(position), std::string::npos) << errors[0];
    // Values parsed before the error are not used either.
    EXPECT_EQ(config.GetInt("intersec", 120), 120);
    // The broken text holds a valid intersec in some cases, so a size of zero shows that the
    // partial result was dropped.
    EXPECT_EQ(config.size(), 0u);
}

// Lines and columns count from one and mark where parsing stopped. In the first case the third
// line has two spaces, the quoted key in columns 3 to 13, a colon, a space and tru in 16 to 18, so
// the line break at 19 stands where an e was needed. In the trailing case t and r could still
// begin true, so the error falls on the a at column 20. For 1e999, too large for a double, it is
// the last digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedJsonTest,
    ::testing::Values(MalformedCase{"{\n  \"intersec\": 90,\n  \"gamespeed\": tru\n}", 3, 19},
                      MalformedCase{"{\n  \"intersec\": 90,\n  \"gamespeed\":\n}", 4, 1},
                      MalformedCase{"{\"intersec\": 90,}", 1, 17},
                      MalformedCase{"{\n\"intersec\": 90\n", 3, 1},
                      MalformedCase{"{\n\n\n  \"intersec\": 1e999\n}", 4, 19},
                      MalformedCase{"{\"intersec\": 90} trailing", 1, 20},
                      MalformedCase{"", 1, 1}));

TEST(JsonRemoteConfigTest, TopLevelMustBeAnObject) {
    LogCapture log;
    // This is well-formed JSON, so the error is about its shape and not its syntax, yet it ends in
    // the same Malformed state.
    const auto config = JsonRemoteConfig::FromText("[1, 2]", "remote.json");
    EXPECT_EQ(config.state(), JsonRemoteConfig::LoadState::Malformed);
    ASSERT_EQ(log.Lines("error").size(), 1u);
    EXPECT_NE(log.Lines("error")[0].find("object"), std::string::npos);
}

// Holds one value for each kind of read. big is above the int maximum of 2147483647 but fits a
// float, and huge fits a double but not a float, whose maximum is about 3.4e38.
constexpr const char* kTypedDocument = R"({
  "int": 120, "negative": -5, "whole": 180.0, "fraction": 1.5, "flag": true,
  "text": "120", "textBool": "true", "none": null, "big": 3000000000,
  "huge": 1e300, "list": [1], "nested": {"inner": 1}
})";

// The values index kGetterNames in PrintTo below, so both lists must keep the same order.
enum class Getter { Int, Float, Bool };

struct TypedCase {
    const char* key;
    Getter getter;
    // Must hold the type that the getter returns, since std::get throws on another one. The cases
    // therefore write 120 for GetInt but 120.0f for GetFloat.
    std::variant<int, float, bool> expected;
    bool warns;
};

void PrintTo(const TypedCase& c, std::ostream* os) {
    static constexpr const char* kGetterNames[] = {"GetInt", "GetFloat", "GetBool"};
    *os << kGetterNames[static_cast<int>(c.getter)] << "(" << c.key << ")";
}

class TypedReadTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedReadTest, WrongTypesWarnNamingTheKeyAndUseTheDefault) {
    const TypedCase& c = GetParam();
    LogCapture log;
    const auto config = JsonRemoteConfig::FromText(kTypedDocument, "remote.json");
    ASSERT_EQ(config.state(), JsonRemoteConfig::LoadState::Loaded);
    switch (c.getter) {
        case Getter::Int:
            // No number in the document is 7, so getting 7 back means the default was used.
            EXPECT_EQ(config.GetInt(c.key, 7), std::get<int>(c.expected));
            break;
        case Getter::Float:
            EXPECT_FLOAT_EQ(config.GetFloat(c.key, 7.0f), std::get<float>(c.expected));
            break;
        case Getter::Bool:
            EXPECT_EQ(config.GetBool(c.key, false), std::get<bool>(c.expected));
    }
    const auto warnings = log.Lines("warning");
    // The config is built anew for each case, so a warning given for the same key in another case
    // cannot hide this one.
    ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u);
    if (c.warns) {
        EXPECT_NE(warnings[0].find(fmt::format("\"{}\"", c.key)), std::string::npos);
    }
}

// Numbers convert only when nothing important is lost: 180.0 reads as the int 180, but 1.5 is
// refused, not cut to 1. Text is not parsed, so "120" is no number and "true" no flag. Null counts
// as absent and, like a missing key, gives the default without a warning. inner exists only inside
// nested, so a top-level read does not find it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedReadTest,
    ::testing::Values(
        TypedCase{"int", Getter::Int, 120, false}, TypedCase{"negative", Getter::Int, -5, false},
        TypedCase{"int", Getter::Float, 120.0f, false}, TypedCase{"whole", Getter::Int, 180, false},
        TypedCase{"fraction", Getter::Float, 1.5f, false},
        TypedCase{"fraction", Getter::Int, 7, true}, TypedCase{"flag", Getter::Bool, true, false},
        TypedCase{"flag", Getter::Int, 7, true}, TypedCase{"int", Getter::Bool, false, true},
        TypedCase{"text", Getter::Int, 7, true}, TypedCase{"textBool", Getter::Bool, false, true},
        TypedCase{"none", Getter::Int, 7, false}, TypedCase{"missing", Getter::Float, 7.0f, false},
        TypedCase{"big", Getter::Int, 7, true}, TypedCase{"big", Getter::Float, 3e9f, false},
        TypedCase{"huge", Getter::Float, 7.0f, true}, TypedCase{"list", Getter::Int, 7, true},
        TypedCase{"nested", Getter::Bool, false, true}, TypedCase{"inner", Getter::Int, 7, false}));

TEST(RemoteConfigTest, WarnsOncePerKeyWhateverTheDefault) {
    LogCapture log;
    const auto config = JsonRemoteConfig::FromText(R"({"a": "x", "b": "y"})");
    EXPECT_EQ(config.GetInt("a", 1), 1);
    EXPECT_EQ(config.GetInt("a", 2), 2) << "each call gets its own default";
    EXPECT_FLOAT_EQ(config.GetFloat("a", 3.0f), 3.0f);
    EXPECT_EQ(config.GetInt("b", 4), 4);
    // The three reads of a share one warning although their defaults and getters differ; b adds
    // the second.
    EXPECT_EQ(log.Lines("warning").size(), 2u);
}

TEST(RemoteConfigTest, NotFiniteNumbersAreRejected) {
    MemoryRemoteConfig config;
    // JSON has no way to write NaN or infinity, so these values are set directly in memory.
    config.Set("nan", std::numeric_limits<double>::quiet_NaN());
    config.Set("inf", std::numeric_limits<double>::infinity());
    LogCapture log;
    EXPECT_FLOAT_EQ(config.GetFloat("nan", 1.0f), 1.0f);
    EXPECT_EQ(config.GetInt("nan", 2), 2);
    EXPECT_FLOAT_EQ(config.GetFloat("inf", 3.0f), 3.0f);
    // nan is read through two getters and inf through one, but the count goes by key, which gives
    // two.
    EXPECT_EQ(log.Lines("warning").size(), 2u);
}

TEST(RemoteConfigTest, MemoryConfigReadsLikeTheFile) {
    MemoryRemoteConfig config;
    config.Set("gamespeed", 2.0);
    config.Set("rwboosttime", 30);
    config.Set("resetdelayinter", false);
    // Gives the key a value that is not a number, so the GetInt below returns its default and logs
    // the one warning.
    config.SetText("intersec");
    LogCapture log;
    EXPECT_FLOAT_EQ(config.GetFloat("gamespeed", 1.0f), 2.0f);
    EXPECT_EQ(config.GetInt("rwboosttime", 60), 30);
    EXPECT_FALSE(config.GetBool("resetdelayinter", true));
    EXPECT_EQ(config.GetInt("intersec", 120), 120);
    EXPECT_EQ(log.Lines("warning").size(), 1u);
}

}  // namespace
}  // namespace fw::platform
