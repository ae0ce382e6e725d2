// Histogram percentiles and the one-line report.
#include "desktop/frame_stats.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace fw::desktop {

void FrameStats::Add(double ms) {
    if (!(ms >= 0.0)) ms = 0.0;
    // Rounded to whole bins first, so a time on a bin edge is not pushed below it.
    const double bins = std::floor(ms / kBinMs + 1e-6);
    const int bin = bins >= kBins - 1 ? kBins - 1 : static_cast<int>(bins);
    ++bins_[bin];
    ++count_;
    max_ = std::max(max_, ms);
}

double FrameStats::Percentile(double fraction) const {
    if (count_ == 0) return 0.0;
    const auto rank = static_cast<std::int64_t>(
        std::max(1.0, std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(count_))));
    std::int64_t seen = 0;
    for (int b = 0; b < kBins; ++b) {
        seen += bins_[b];
        // A bin's lower edge, exact to the bin width; the overflow bin holds the slowest frame.
        if (seen >= rank) return b == kBins - 1 ? max_ : b * kBinMs;
    }
    return max_;
}

std::string FrameStats::Line() const {
    return fmt::format("frame_ms p50={:.2f} p90={:.2f} p99={:.2f} max={:.2f} frames={}",
                       Percentile(0.5), Percentile(0.9), Percentile(0.99), max_, count_);
}

}  // namespace fw::desktop
