// Logged haptics and store page, and the seeded generator's range mappings.
#include "platform/device_services.h"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace fw::platform {

void LoggedHaptics::Impact(ImpactStyle style) {
    ++impactCount;
    ++byStyle_[static_cast<std::size_t>(style)];
    spdlog::debug("haptics: impact {}", static_cast<int>(style));
}

void LoggedStorePage::Open() {
    ++openCount;
    spdlog::info("store page: opening the game's page was requested");
}

SeededRandom::SeededRandom(std::uint32_t seed, std::uint32_t stream)
    : increment_((std::uint64_t(stream) << 1u) | 1u) {
    NextU32();
    state_ += seed;
    NextU32();
}

std::uint32_t SeededRandom::NextU32() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

double SeededRandom::NextUnit() {
    // Two statements: the order of two calls inside one expression is unspecified.
    const std::uint64_t high = NextU32() >> 5u;
    const std::uint64_t low = NextU32() >> 6u;
    return double((high << 26u) | low) / double(1ULL << 53u);
}

float SeededRandom::NextUnitInclusive() {
    return float(NextU32() >> 8u) / float((1u << 24u) - 1u);
}

int SeededRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(std::int64_t(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: unbiased for every span, usually without a division.
    std::uint64_t product = std::uint64_t(NextU32()) * span;
    if (static_cast<std::uint32_t>(product) < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (static_cast<std::uint32_t>(product) < threshold) {
            product = std::uint64_t(NextU32()) * span;
        }
    }
    return static_cast<int>(std::int64_t(minInclusive) + std::int64_t(product >> 32u));
}

float SeededRandom::Range(float minInclusive, float maxInclusive) {
    const double t = NextUnitInclusive();
    const double value = double(minInclusive) + (double(maxInclusive) - minInclusive) * t;
    // Rounding to float must not step outside the range the caller asked for.
    const auto [low, high] = std::minmax(minInclusive, maxInclusive);
    return std::clamp(static_cast<float>(value), low, high);
}

glm::vec2 SeededRandom::InsideUnitCircle() {
    // Rejection keeps to exact arithmetic, unlike sin/cos, whose last bits vary by library.
    for (;;) {
        const float x = NextUnitInclusive() * 2.0f - 1.0f;
        const float y = NextUnitInclusive() * 2.0f - 1.0f;
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

}  // namespace fw::platform
