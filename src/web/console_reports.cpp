// The same report objects as the desktop's JSON lines, handed to the page.
#include "web/console_reports.h"

#include <emscripten/emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/utc_time.h"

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
    using platform::ReportKind;
    nlohmann::json line = {{"time", platform::FormatUtcIso8601(clock_.UtcNowSeconds())},
                           {"kind", platform::ReportKindName(kind)}};
    if (kind == ReportKind::Event) line["name"] = text;
    if (kind == ReportKind::Attribution) line["token"] = text;
    if (kind != ReportKind::Privacy && kind != ReportKind::Attribution) line["level"] = level;
    // An event name with broken UTF-8 must not throw out of a purchase.
    const std::string out = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    fw_report(out.c_str());
    ++sent;
}

}  // namespace fw::web
