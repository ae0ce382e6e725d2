// One JSON object per report line; the attribution token is kept out of the general log.
#include "platform/json_lines_analytics.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/utc_time.h"

namespace fw::platform {

// Each report becomes one line of JSON, stamped from the clock and appended to a file that is kept
// open between reports. Report formats the line first, because RotateIfFull needs its length to
// decide whether the current file still has room. bytes_ follows the file's size so that no report
// has to ask the disk. A null file_ means reporting is off, and rotation can cause that as well as
// the constructor. The clock is held by reference and must outlive the sink.
std::string_view ReportKindName(ReportKind kind) {
    switch (kind) {
        case ReportKind::LevelStarted:
            return "levelStarted";
        case ReportKind::LevelCompleted:
            return "levelCompleted";
        case ReportKind::LevelFailed:
            return "levelFailed";
        case ReportKind::Event:
            return "event";
        case ReportKind::Privacy:
            return "privacy";
        case ReportKind::Attribution:
            return "attribution";
    }
    // With no default case above, compilers can warn about an unhandled kind; this covers values
    // outside the enum.
    return "unknown";
}

std::string FormatReportLine(double utcSeconds, ReportKind kind, std::string_view text, int level) {
    nlohmann::json line = {{"time", FormatUtcIso8601(utcSeconds)}, {"kind", ReportKindName(kind)}};
    if (kind == ReportKind::Event) line["name"] = text;
    if (kind == ReportKind::Attribution) line["token"] = text;
    // The level goes with the three level kinds and with events; the text argument is unused for
    // the level kinds and for privacy.
    if (kind != ReportKind::Privacy && kind != ReportKind::Attribution) line["level"] = level;
    // An event name with broken UTF-8 must not throw out of a purchase.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& file, const Clock& clock,
                                       long rotateBytes)
    : path_(file), clock_(clock), file_(std::fopen(file.c_str(), "a")), rotateBytes_(rotateBytes) {
    if (file_ == nullptr) {
        spdlog::error("analytics: cannot open {} ({}); reports will be dropped", path_.string(),
                      std::strerror(errno));
        return;
    }
    // The position after opening for append need not be the end until something is written, so
    // seek before asking for the size. A failed ftell gives -1, which counts as 0.
    std::fseek(file_, 0, SEEK_END);
    bytes_ = std::max(0L, std::ftell(file_));
}

void JsonLinesAnalytics::RotateIfFull(std::size_t nextLineBytes) {
    // With a limit of 100 and 90 bytes written, a 10-byte line still fits and an 11-byte one
    // rotates. An empty file never rotates, so a line longer than the limit is written whole.
    if (bytes_ == 0 || bytes_ + static_cast<long>(nextLineBytes) <= rotateBytes_) return;
    std::fclose(file_);
    std::filesystem::path older = path_;
    older += ".1";
    std::error_code ec;
    std::filesystem::rename(path_, older, ec);
    if (ec) spdlog::error("analytics: cannot rotate {} ({})", path_.string(), ec.message());
    // Even when the rename failed, reopening for append keeps reports flowing.
    file_ = std::fopen(path_.c_str(), "a");
    bytes_ = 0;
    if (file_ == nullptr) {
        spdlog::error("analytics: cannot reopen {} ({}); reports will be dropped", path_.string(),
                      std::strerror(errno));
        return;
    }
    // Measured again because after a failed rename this is still the full file; the next report
    // then tries to rotate once more.
    std::fseek(file_, 0, SEEK_END);
    bytes_ = std::max(0L, std::ftell(file_));
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    if (file_ != nullptr) std::fclose(file_);
}

void JsonLinesAnalytics::Report(ReportKind kind, std::string_view text, int level) {
    if (file_ == nullptr) return;
    std::string out = FormatReportLine(clock_.UtcNowSeconds(), kind, text, level);
    out += '\n';
    RotateIfFull(out.size());
    // Rotation may have closed the file and failed to reopen it.
    if (file_ == nullptr) return;
    const bool ok =
        std::fwrite(out.data(), 1, out.size(), file_) == out.size() && std::fflush(file_) == 0;
    // Logs only the first failure of a run; a successful write clears failing_, so a later failure
    // is logged again.
    if (!ok && !failing_) {
        spdlog::error("analytics: cannot write {} ({})", path_.string(), std::strerror(errno));
    }
    if (ok) bytes_ += static_cast<long>(out.size());
    failing_ = !ok;
}

}  // namespace fw::platform
