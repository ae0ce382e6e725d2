// Analytics and attribution that only remember what was reported, for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"
#include "platform/report_sink.h"

namespace fw::platform {

struct AnalyticsRecord {
    ReportKind kind;
    std::string name;  // event name, or the token of an attribution
    int level = 0;
    double time = 0.0;  // from the clock, when one was given
};

class RecordingAnalytics final : public ReportSink {
public:
    explicit RecordingAnalytics(const Clock* clock = nullptr) : clock_(clock) {}

    const std::vector<AnalyticsRecord>& records() const { return records_; }
    int Count(ReportKind kind) const;
    int CountEvents(std::string_view name) const;
    int CountTokens(std::string_view token) const;
    // Null when there is none.
    const AnalyticsRecord* Last() const { return records_.empty() ? nullptr : &records_.back(); }
    const AnalyticsRecord* LastEvent() const;
    void Clear() { records_.clear(); }

private:
    void Report(ReportKind kind, std::string_view name, int level) override;
    int CountWhere(ReportKind kind, const std::string_view* name) const;

    const Clock* clock_;
    std::vector<AnalyticsRecord> records_;
};

}  // namespace fw::platform
