// Log set-up with a rotating file, plus a stderr route for problems the player must see.
#include "platform/log.h"

#include <cstdio>
#include <memory>
#include <vector>

#include <fmt/core.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace fw::platform {
namespace {

constexpr std::size_t kLogFileBytes = 1 << 20;
constexpr std::size_t kLogFilesKept = 3;

// The stderr sink InitLog made: while the default logger has it, ReportProblem need not print
// the same line a second time. Held weakly: whoever replaces the logger owns its sinks.
std::weak_ptr<spdlog::sinks::sink> ourStderrSink;

bool DefaultLoggerEchoesToStderr() {
    const auto sink = ourStderrSink.lock();
    if (!sink) return false;
    for (const auto& s : spdlog::default_logger()->sinks()) {
        if (s == sink) return true;
    }
    return false;
}

void InstallLogger(std::vector<spdlog::sink_ptr> sinks) {
    auto logger = std::make_shared<spdlog::logger>("fillworks", sinks.begin(), sinks.end());
    logger->set_pattern("%Y-%m-%dT%H:%M:%S.%eZ %l %v", spdlog::pattern_time_type::utc);
    logger->set_level(spdlog::level::info);
    // Warnings and errors reach the file at once, so a crash right after one keeps it.
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(std::move(logger));
}

}  // namespace

void InitLog(const std::filesystem::path& dataDir, bool alsoStderr) {
    std::vector<spdlog::sink_ptr> sinks;
    const std::filesystem::path file = dataDir / "fillworks.log";
    std::string fileError;
    try {
        sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            file.string(), kLogFileBytes, kLogFilesKept));
    } catch (const spdlog::spdlog_ex& e) {
        fileError = e.what();
    }
    ourStderrSink.reset();
    if (alsoStderr || sinks.empty()) {
        auto stderrSink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        ourStderrSink = stderrSink;
        sinks.push_back(std::move(stderrSink));
    }

    InstallLogger(std::move(sinks));
    if (!fileError.empty()) {
        spdlog::warn("log: cannot write {} ({}); logging to stderr only", file.string(), fileError);
    }
}

void InitStderrLog() {
    auto stderrSink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    ourStderrSink = stderrSink;
    InstallLogger({std::move(stderrSink)});
}

void ReportProblem(std::string_view message) {
    spdlog::error("{}", message);
    if (!DefaultLoggerEchoesToStderr()) fmt::print(stderr, "fillworks: {}\n", message);
}

void ReportNotice(std::string_view message) {
    spdlog::info("{}", message);
    if (!DefaultLoggerEchoesToStderr()) fmt::print(stderr, "fillworks: {}\n", message);
}

}  // namespace fw::platform
