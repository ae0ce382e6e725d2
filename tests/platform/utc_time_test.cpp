// UTC formatting of report times and file suffixes.
#include <gtest/gtest.h>

#include "platform/utc_time.h"

namespace fw::platform {
namespace {

// Runs each row, seconds since 1970, through both formatters and compares the texts.
TEST(UtcTimeTest, FormatsCalendarTimes) {
    // Fractions are cut, not rounded: 86399.9996 stays at 23:59:59.999 of the same day. Before
    // 1970 the second rounds down, so -0.5 reads 23:59:59.500.
    const struct {
        double seconds;
        const char* iso;
        const char* compact;
    } cases[] = {
        {0.0, "1970-01-01T00:00:00.000Z", "19700101T000000Z"},
        {kUtc2026, "2026-01-01T00:00:00.000Z", "20260101T000000Z"},
        {kUtc2026 + 86399.9996, "2026-01-01T23:59:59.999Z", "20260101T235959Z"},
        {1709208000.25, "2024-02-29T12:00:00.250Z", "20240229T120000Z"},  // leap day
        {-0.5, "1969-12-31T23:59:59.500Z", "19691231T235959Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatUtcIso8601(c.seconds), c.iso);
        EXPECT_EQ(FormatUtcCompact(c.seconds), c.compact);
    }
}

}  // namespace
}  // namespace fw::platform
