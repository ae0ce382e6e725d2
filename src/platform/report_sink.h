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

// The embedded backends send analytics and attribution to the same place: each call becomes
// one Report.
class ReportSink : public Analytics, public Attribution {
public:
    void LevelStarted(int level) final { Report(ReportKind::LevelStarted, {}, level); }
    void LevelCompleted(int level) final { Report(ReportKind::LevelCompleted, {}, level); }
    void LevelFailed(int level) final { Report(ReportKind::LevelFailed, {}, level); }
    void Event(std::string_view name, int level) final { Report(ReportKind::Event, name, level); }
    void ShowPrivacySettings() final { Report(ReportKind::Privacy, {}, 0); }
    void TrackEvent(std::string_view token) final { Report(ReportKind::Attribution, token, 0); }

protected:
    // `text` is the event's name or the attribution token, as the kind has them.
    virtual void Report(ReportKind kind, std::string_view text, int level) = 0;
};

}  // namespace fw::platform
