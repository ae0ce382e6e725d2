// Short money texts with "K" and "M" units; amounts keep the "M" however large they grow.
#include "core/money_text.h"

#include <cmath>
#include <limits>

#include "core/number_format.h"

namespace fw {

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
