// Small device services: haptic feedback, the store page, the UTC clock and random numbers.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace fw::platform {

enum class ImpactStyle { Light, Medium, Heavy, Rigid, Soft };

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Impact(ImpactStyle style) = 0;
};

// The game's page in the store; a placeholder until the listing exists.
inline constexpr const char* kStorePageUrl = "https://fillworks.example/store";

class StorePage {
public:
    virtual ~StorePage() = default;
    virtual void Open() = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970-01-01 00:00 UTC.
    virtual double UtcNowSeconds() const = 0;
};

class Random {
public:
    virtual ~Random() = default;
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    // Uniform float in [minInclusive, maxInclusive].
    virtual float Range(float minInclusive, float maxInclusive) = 0;
    // Uniform point inside the unit circle.
    virtual glm::vec2 InsideUnitCircle() = 0;
};

}  // namespace fw::platform
