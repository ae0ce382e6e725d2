// The kinds of analytics and attribution reports, and the one object that takes both.
#pragma once

#include <string_view>

#include "platform/analytics.h"

namespace fw::platform {

enum class ReportKind { LevelStarted, LevelCompleted, LevelFailed, Event, Privacy, Attribution };

// The "kind" field of a report line: "levelStarted", "event", "attribution", ...
std::string_view ReportKindName(ReportKind kind);

// The embedded backends send analytics and attribution to the same place.
class ReportSink : public Analytics, public Attribution {};

}  // namespace fw::platform
