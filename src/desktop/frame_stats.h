// Frame-time percentiles over a whole run, kept in a fixed histogram so recording a frame never
// allocates, however long the run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace fw::desktop {

class FrameStats {
public:
    static constexpr double kBinMs = 0.01;
    static constexpr int kBins = 50000;  // up to 500 ms; longer frames land in the last bin

    void Add(double milliseconds);
    // The time that at least `fraction` of the frames do not exceed, rounded down to the bin
    // width; 0 without frames.
    double Percentile(double fraction) const;
    double max() const { return max_; }
    std::int64_t count() const { return count_; }
    // frame_ms p50=X p90=Y p99=Z max=W frames=N
    std::string Line() const;

private:
    std::array<std::uint32_t, kBins> bins_{};
    std::int64_t count_ = 0;
    double max_ = 0.0;
};

}  // namespace fw::desktop
