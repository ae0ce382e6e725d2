// Analytics and attribution reports appended to a JSON-lines file in the data folder, one
// object per line, flushed at once so a crash loses none already made. At a size the file is
// rotated to "<file>.1" (the one before is dropped), so two files at most are kept.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "platform/device.h"
#include "platform/report_sink.h"

namespace fw::platform {

class JsonLinesAnalytics final : public ReportSink {
public:
    static constexpr long kDefaultRotateBytes = 4L << 20;

    // A file that cannot be opened is logged once; reports are then dropped.
    JsonLinesAnalytics(const std::filesystem::path& file, const Clock& clock,
                       long rotateBytes = kDefaultRotateBytes);
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    bool IsOpen() const { return file_ != nullptr; }

private:
    void Report(ReportKind kind, std::string_view text, int level) override;
    void RotateIfFull(std::size_t nextLineBytes);

    std::filesystem::path path_;
    const Clock& clock_;
    std::FILE* file_ = nullptr;
    long rotateBytes_;
    long bytes_ = 0;
    bool failing_ = false;
};

}  // namespace fw::platform
