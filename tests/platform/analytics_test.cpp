// Report lines of the JSON-lines analytics file, and the recording double's queries.
#include <sstream>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/device_services.h"
#include "platform/json_lines_analytics.h"
#include "platform/recording_analytics.h"
#include "test_support.h"

namespace fw::platform {
namespace {

// Parses each line on its own. A cut-off or blank line makes parse throw, which fails the test
// that called it.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(testing::ReadFile(path));
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(JsonLinesAnalyticsTest, WritesOneFlushedObjectPerReport) {
    testing::TempDir dir;
    ManualClock clock;
    testing::LogCapture log;
    JsonLinesAnalytics analytics(dir / "analytics.jsonl", clock);
    ASSERT_TRUE(analytics.IsOpen());
    analytics.LevelStarted(1);
    // Report times come from this clock, so the following lines must read 1.5 s after the start of
    // 2026.
    clock.Advance(1.5);
    // The byte 0xff is not valid UTF-8. It must be written as the replacement character U+FFFD,
    // the bytes ef bf bd, or the line could not be parsed as JSON.
    analytics.Event("line_unlock_\xff", 3);
    analytics.LevelCompleted(2);
    analytics.LevelFailed(4);
    analytics.ShowPrivacySettings();
    // 86400 s is one day, so only the date changes in the last time stamp.
    clock.Advance(86400.0);
    analytics.TrackEvent("secret-token-42");

    // Read while the writer is still open: nothing waits in a buffer for a crash to lose.
    const auto lines = ReadLines(dir / "analytics.jsonl");
    // Whole objects are compared, so an extra field fails the test just as a missing one does.
    const nlohmann::json expected[] = {
        {{"time", "2026-01-01T00:00:00.000Z"}, {"kind", "levelStarted"}, {"level", 1}},
        {{"time", "2026-01-01T00:00:01.500Z"},
         {"kind", "event"},
         {"name", "line_unlock_\xef\xbf\xbd"},
         {"level", 3}},
        {{"time", "2026-01-01T00:00:01.500Z"}, {"kind", "levelCompleted"}, {"level", 2}},
        {{"time", "2026-01-01T00:00:01.500Z"}, {"kind", "levelFailed"}, {"level", 4}},
        {{"time", "2026-01-01T00:00:01.500Z"}, {"kind", "privacy"}},
        {{"time", "2026-01-02T00:00:01.500Z"},
         {"kind", "attribution"},
         {"token", "secret-token-42"}},
    };
    // Stops here on a wrong count, as the loop would otherwise index past the end of expected.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
    EXPECT_EQ(log.text().find("secret-token-42"), std::string::npos)
        << "tokens stay out of the log";
}

TEST(JsonLinesAnalyticsTest, AppendsToAnEarlierFile) {
    testing::TempDir dir;
    ManualClock clock;
    // Each writer is a temporary that is destroyed at the end of its statement, so the second one
    // opens a file that already has a line in it.
    JsonLinesAnalytics(dir / "a.jsonl", clock).LevelStarted(1);
    JsonLinesAnalytics(dir / "a.jsonl", clock).LevelStarted(2);
    const auto lines = ReadLines(dir / "a.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["level"], 2);
}

TEST(JsonLinesAnalyticsTest, RotatesAtItsSizeKeepingTwoFiles) {
    testing::TempDir dir;
    ManualClock clock;
    const auto current = dir / "a.jsonl";
    auto older = current;
    // Joins the text straight onto the name, giving a.jsonl.1 with no separator.
    older += ".1";
    // Every report here has the same length: the clock stands still and the levels have one digit.
    // The extra 1 is the newline.
    const long lineBytes =
        static_cast<long>(
            std::string(R"({"time":"2026-01-01T00:00:00.000Z","kind":"levelStarted","level":1})")
                .size()) +
        1;
    {
        // The limit is exactly three lines and a file may fill it, so the move comes with the
        // fourth line. The inner scope closes this writer before the file is opened again.
        JsonLinesAnalytics analytics(current, clock, 3 * lineBytes);
        for (int level = 1; level <= 7; ++level) analytics.LevelStarted(level);
    }
    // 1-3 went first, then 4-6 moved aside when 7 came; a reopened writer counts what is there.
    JsonLinesAnalytics(current, clock, 3 * lineBytes).LevelStarted(8);
    // This line brings the file to exactly three again, so 7, 8 and 9 stay together and 4 to 6 are
    // not replaced.
    JsonLinesAnalytics(current, clock, 3 * lineBytes).LevelStarted(9);
    auto levels = [](const std::vector<nlohmann::json>& lines) {
        std::vector<int> out;
        for (const auto& line : lines) out.push_back(line["level"]);
        return out;
    };
    EXPECT_EQ(levels(ReadLines(older)), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(levels(ReadLines(current)), (std::vector<int>{7, 8, 9}));
    EXPECT_FALSE(std::filesystem::exists(dir / "a.jsonl.2"));
}

TEST(JsonLinesAnalyticsTest, UnopenableFileIsLoggedOnceAndReportsAreDropped) {
    testing::TempDir dir;
    ManualClock clock;
    testing::LogCapture log;
    // The folder does not exist and the writer is not expected to create it.
    JsonLinesAnalytics analytics(dir / "no-such-folder" / "a.jsonl", clock);
    EXPECT_FALSE(analytics.IsOpen());
    analytics.Event("x", 1);
    analytics.TrackEvent("t");
    // One error covers the failed opening and both dropped reports, so a game that keeps reporting
    // does not flood the log.
    EXPECT_EQ(log.Lines("error").size(), 1u);
}

TEST(RecordingAnalyticsTest, AnswersWhatWasReported) {
    ManualClock clock;
    RecordingAnalytics analytics(&clock);
    EXPECT_EQ(analytics.LastEvent(), nullptr);
    analytics.Event("line_speed", 1);
    clock.Advance(5.0);
    analytics.Event("line_unlock", 2);
    analytics.Event("line_speed", 3);
    analytics.LevelStarted(3);
    analytics.TrackEvent("abc");
    EXPECT_EQ(analytics.CountEvents("line_speed"), 2);
    EXPECT_EQ(analytics.Count(ReportKind::Event), 3);
    EXPECT_EQ(analytics.CountTokens("abc"), 1);
    ASSERT_NE(analytics.LastEvent(), nullptr);
    EXPECT_EQ(analytics.LastEvent()->name, "line_speed");
    EXPECT_EQ(analytics.LastEvent()->level, 3);
    // The clock moved 5 s after the first event, so this time belongs to the second "line_speed".
    EXPECT_DOUBLE_EQ(analytics.LastEvent()->time, kUtc2026 + 5.0);
    // Last looks at every kind of report, while LastEvent passes over the level start and the
    // token that came later.
    EXPECT_EQ(analytics.Last()->kind, ReportKind::Attribution);
}

}  // namespace
}  // namespace fw::platform
