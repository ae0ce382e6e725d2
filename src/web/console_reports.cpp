// The same report objects as the desktop's JSON lines, handed to the page.
#include "web/console_reports.h"

#include <emscripten/emscripten.h>

#include <string>

namespace fw::web {
namespace {

// clang-format off
EM_JS(void, fw_report, (const char* json), { Module.fwPrefs.report(UTF8ToString(json)); });
// clang-format on

}  // namespace

void ConsoleReports::Report(platform::ReportKind kind, std::string_view text, int level) {
    const std::string out = platform::FormatReportLine(clock_.UtcNowSeconds(), kind, text, level);
    fw_report(out.c_str());
}

}  // namespace fw::web
