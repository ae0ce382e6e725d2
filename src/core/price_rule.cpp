// Price rounding kept bit-exact with the prices players have already seen.
#include "core/price_rule.h"

#include <cmath>
#include <limits>

namespace fw {

int32_t PriceOf(float priceMultiply, int32_t base, int32_t step, int32_t n) {
    const uint32_t un = static_cast<uint32_t>(n);
    const auto bracket =
        static_cast<int32_t>(static_cast<uint32_t>(base) + un * un * static_cast<uint32_t>(step));
    const float product = priceMultiply * static_cast<float>(bracket);
    // nearbyint rounds ties to even under the default rounding mode.
    const float rounded = std::nearbyint(product);
    if (std::isnan(rounded)) return 0;
    if (rounded >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (rounded <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

int32_t OneTimePriceOf(float priceMultiply, float base) {
    const float product = std::trunc(priceMultiply * base);
    if (std::isnan(product)) return 0;
    if (product >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (product <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(product);
}

}  // namespace fw
