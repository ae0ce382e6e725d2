// Embedded device services: logged haptics and store page, system and manual clocks, and a
// seeded random generator whose output is the same on every compiler and platform.
#pragma once

#include <array>
#include <cstdint>

#include "platform/device.h"
#include "platform/utc_time.h"

namespace fw::platform {

class LoggedHaptics final : public Haptics {
public:
    void Impact(ImpactStyle style) override;
    int Count(ImpactStyle style) const { return byStyle_[static_cast<std::size_t>(style)]; }
    int impactCount = 0;

private:
    std::array<int, 5> byStyle_{};
};

class LoggedStorePage final : public StorePage {
public:
    void Open() override;
    int openCount = 0;
};

class SystemClock final : public Clock {
public:
    double UtcNowSeconds() const override { return SystemUtcNowSeconds(); }
};

// A clock that moves only when told to; it may be set backwards to test clock jumps.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double utcSeconds = kUtc2026) : now_(utcSeconds) {}
    double UtcNowSeconds() const override { return now_; }
    void Set(double utcSeconds) { now_ = utcSeconds; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_;
};

// PCG32 (XSH-RR) with our own mapping to ranges: std distributions are implementation-defined,
// so a seed would replay differently under another standard library.
class SeededRandom final : public Random {
public:
    // Generators with the same seed and different streams are independent.
    explicit SeededRandom(std::uint32_t seed, std::uint32_t stream = 0);

    int Range(int minInclusive, int maxExclusive) override;
    float Range(float minInclusive, float maxInclusive) override;
    glm::vec2 InsideUnitCircle() override;

    std::uint32_t NextU32();
    // Uniform in [0, 1), for probability rolls: a rate of 1 always passes, 0 never does.
    double NextUnit();

private:
    // Uniform in [0, 1] inclusive of both ends, with 24-bit resolution (a float's mantissa).
    float NextUnitInclusive();

    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 0;
};

}  // namespace fw::platform
