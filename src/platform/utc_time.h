// UTC timestamps as text, for report lines and the names of files moved aside.
#pragma once

#include <string>

namespace fw::platform {

// 2026-01-01T00:00:00Z as seconds since 1970-01-01 00:00 UTC.
inline constexpr double kUtc2026 = 1767225600.0;

// "2026-01-01T00:00:00.000Z", milliseconds truncated toward the past.
std::string FormatUtcIso8601(double utcSeconds);
// "20260101T000000Z", for file names.
std::string FormatUtcCompact(double utcSeconds);
double SystemUtcNowSeconds();

}  // namespace fw::platform
