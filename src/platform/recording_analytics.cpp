// Queries over the recorded reports.
#include "platform/recording_analytics.h"

#include <algorithm>

namespace fw::platform {

// Appends each report to records_ in call order, and the queries scan that list. The counts share
// CountWhere, where a null name matches every record of the kind. Without a clock the time is 0.0.
void RecordingAnalytics::Report(ReportKind kind, std::string_view name, int level) {
    records_.push_back({kind, std::string(name), level, clock_ ? clock_->UtcNowSeconds() : 0.0});
}

int RecordingAnalytics::CountWhere(ReportKind kind, const std::string_view* name) const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const auto& r) {
        return r.kind == kind && (name == nullptr || r.name == *name);
    }));
}

int RecordingAnalytics::Count(ReportKind kind) const {
    return CountWhere(kind, nullptr);
}

int RecordingAnalytics::CountEvents(std::string_view name) const {
    return CountWhere(ReportKind::Event, &name);
}

int RecordingAnalytics::CountTokens(std::string_view token) const {
    return CountWhere(ReportKind::Attribution, &token);
}

// Searches from the back, passing over later reports of other kinds. The pointer goes into
// records_, so a further report or Clear can leave it dangling.
const AnalyticsRecord* RecordingAnalytics::LastEvent() const {
    const auto it = std::find_if(records_.rbegin(), records_.rend(),
                                 [](const auto& r) { return r.kind == ReportKind::Event; });
    return it == records_.rend() ? nullptr : &*it;
}

}  // namespace fw::platform
