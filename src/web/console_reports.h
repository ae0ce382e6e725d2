// Analytics and attribution reports in the browser: each one a JSON object written to the
// console and kept in a bounded list in IndexedDB (the newest 500), which makers read from the
// console with `await fillworks.reports()`.
#pragma once

#include <string_view>

#include "platform/device.h"
#include "platform/report_sink.h"

namespace fw::web {

class ConsoleReports final : public platform::ReportSink {
public:
    explicit ConsoleReports(const platform::Clock& clock) : clock_(clock) {}

private:
    void Report(platform::ReportKind kind, std::string_view text, int level) override;

    const platform::Clock& clock_;
};

}  // namespace fw::web
