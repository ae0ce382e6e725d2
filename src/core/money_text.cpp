// Short money texts with "K" and "M" units; amounts keep the "M" however large they grow.
#include "core/money_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/number_format.h"

namespace fw {
namespace {

// "#.#" of the amount in the unit, followed by the unit letter.
std::string_view UnitText(CounterChars& buf, float amountInUnit, char unit,
                          const NumberFormat& format) {
    size_t n =
        FormatNumber(amountInUnit, NumberPattern::HashDotHash, format, buf, kNumberTextCapacity);
    buf[n++] = unit;
    return std::string_view(buf, n);
}

}  // namespace

std::string_view CounterText(float coins, const NumberFormat& format, CounterChars& buf) {
    // Defined for any value: NaN and negatives read 0, an infinity the largest amount.
    coins = coins >= 0.0f ? std::min(coins, std::numeric_limits<float>::max()) : 0.0f;
    if (coins > 1000000.0f) return UnitText(buf, coins / 1000000.0f, 'M', format);
    if (coins > 1000.0f) return UnitText(buf, coins / 1000.0f, 'K', format);
    const int n = std::snprintf(buf, sizeof buf, "%d", static_cast<int>(coins));
    return std::string_view(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

std::string ShortMoneyText(float value, const NumberFormat& format) {
    constexpr NumberPattern kPattern = NumberPattern::ZeroDotHash;
    // Every value gets a money text: NaN reads as nothing, an infinity as the largest amount.
    if (std::isnan(value)) return "0";
    if (std::isinf(value)) value = std::copysign(std::numeric_limits<float>::max(), value);
    if (value == 0.0f) return "0";
    // Rounding comes after the choice of unit, so 999.96 reads 1000 rather than 1K.
    if (value < 1000.0f) return FormatNumber(value, kPattern, format);
    if (value < 1000000.0f) return FormatNumber(value / 1000.0f, kPattern, format) + "K";
    return FormatNumber(value / 1000000.0f, kPattern, format) + "M";
}

std::string PriceText(float value, const NumberFormat& format) {
    return "$" + ShortMoneyText(value, format);
}

std::string EarningText(float value, const NumberFormat& format) {
    return "+$" + ShortMoneyText(value, format);
}

std::string IncomeText(float perSecond, const NumberFormat& format) {
    return "$" + ShortMoneyText(perSecond, format) + " /s";
}

std::string SuffixPriceText(float value, const NumberFormat& format) {
    return ShortMoneyText(value, format) + "$";
}

}  // namespace fw
