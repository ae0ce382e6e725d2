// Calendar conversion without gmtime, so formatting is thread-safe and identical everywhere.
#include "platform/utc_time.h"

#include <chrono>
#include <cmath>

#include <fmt/core.h>

namespace fw::platform {
namespace {

// Turns seconds since 1970 into calendar fields and prints them in a long and a compact form. Both
// formatters go through Split, so they share its rounding and its fallback to 1970-01-01 for
// values that are not finite or too large. SystemUtcNowSeconds gives the current time in the unit
// they take.
struct UtcParts {
    int year;
    unsigned month, day, hour, minute, second, millisecond;
};

UtcParts Split(double utcSeconds) {
    using namespace std::chrono;
    // Far outside years 0..9999 the millisecond count would overflow; such a time is a fault.
    if (!std::isfinite(utcSeconds) || std::abs(utcSeconds) > 2.5e11) utcSeconds = 0.0;
    // floor, not a plain cast, keeps times before 1970 right: -0.5 s becomes -500 ms, which lies
    // in day -1 with 86399500 ms left over, so it reads 1969-12-31 23:59:59.500.
    const auto ms = milliseconds{static_cast<long long>(std::floor(utcSeconds * 1000.0))};
    const auto day = floor<days>(ms);
    const year_month_day date{sys_days{day}};
    const auto rest = ms - day;
    const auto h = duration_cast<hours>(rest);
    const auto m = duration_cast<minutes>(rest - h);
    const auto s = duration_cast<seconds>(rest - h - m);
    const auto milli = rest - h - m - s;
    return {int(date.year()),       unsigned(date.month()), unsigned(date.day()),
            unsigned(h.count()),    unsigned(m.count()),    unsigned(s.count()),
            unsigned(milli.count())};
}

}  // namespace

std::string FormatUtcIso8601(double utcSeconds) {
    const UtcParts p = Split(utcSeconds);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", p.year, p.month, p.day, p.hour,
                       p.minute, p.second, p.millisecond);
}

std::string FormatUtcCompact(double utcSeconds) {
    const UtcParts p = Split(utcSeconds);
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", p.year, p.month, p.day, p.hour, p.minute,
                       p.second);
}

double SystemUtcNowSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace fw::platform
