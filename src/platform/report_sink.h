// The kinds of analytics and attribution reports, and the one object that takes both.
#pragma once

#include <string>
#include <string_view>

#include "platform/analytics.h"

namespace fw::platform {

enum class ReportKind { LevelStarted, LevelCompleted, LevelFailed, Event, Privacy, Attribution };

// The "kind" field of a report line: "levelStarted", "event", "attribution", ...
std::string_view ReportKindName(ReportKind kind);

// One report as a line of JSON (no newline): the time, the kind, and the event's name, the
// attribution token or the level, as the kind has them.
std::string FormatReportLine(double utcSeconds, ReportKind kind, std::string_view text, int level);

// The embedded backends send analytics and attribution to the same place.
class ReportSink : public Analytics, public Attribution {};

}  // namespace fw::platform
