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

void ConsoleReports::LevelStarted(int level) {
    Write(platform::ReportKind::LevelStarted, {}, level);
}
void ConsoleReports::LevelCompleted(int level) {
    Write(platform::ReportKind::LevelCompleted, {}, level);
}
void ConsoleReports::LevelFailed(int level) {
    Write(platform::ReportKind::LevelFailed, {}, level);
}
void ConsoleReports::Event(std::string_view name, int level) {
    Write(platform::ReportKind::Event, name, level);
}
void ConsoleReports::ShowPrivacySettings() {
    Write(platform::ReportKind::Privacy, {}, 0);
}
void ConsoleReports::TrackEvent(std::string_view token) {
    Write(platform::ReportKind::Attribution, token, 0);
}

void ConsoleReports::Write(platform::ReportKind kind, std::string_view text, int level) {
    const std::string out = platform::FormatReportLine(clock_.UtcNowSeconds(), kind, text, level);
    fw_report(out.c_str());
    ++sent;
}

}  // namespace fw::web
