// Helpers for the platform tests: a temporary folder, a capture of the log, a child process.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "platform/scratch_folder.h"

namespace fw::platform::testing {

// A scratch folder in the system's temporary folder; a test cannot go on without one.
class TempDir : public ScratchFolder {
public:
    TempDir() : ScratchFolder(std::filesystem::temp_directory_path(), "fw-platform-") {
        if (path().empty()) std::abort();
    }
};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Routes the default logger into a string for the test's lifetime ("warning text", ...).
class LogCapture {
public:
    LogCapture() : previous_(spdlog::default_logger()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(stream_);
        sink->set_pattern("%l %v");
        auto logger = std::make_shared<spdlog::logger>("capture", std::move(sink));
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(std::move(logger));
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const { return stream_.str(); }
    // Lines logged at `level` ("info", "warning", "error").
    std::vector<std::string> Lines(std::string_view level) const {
        std::vector<std::string> lines;
        std::istringstream in(stream_.str());
        const std::string prefix = std::string(level) + " ";
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with(prefix)) lines.push_back(line.substr(prefix.size()));
        }
        return lines;
    }

private:
    std::ostringstream stream_;
    std::shared_ptr<spdlog::logger> previous_;
};

// Runs `body` in a forked child and returns its exit code, or -signal when it was killed.
inline int RunInChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1000;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace fw::platform::testing
