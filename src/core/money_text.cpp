// Short money texts with "K" and "M" units; amounts keep the "M" however large they grow.
#include "core/money_text.h"

#include "core/number_format.h"

namespace fw {

std::string ShortMoneyText(float value) {
    if (value == 0.0f) return "0";
    // Rounding comes after the choice of unit, so 999.96 reads 1000 rather than 1K.
    if (value < 1000.0f) return FormatNumber(value, NumberPattern::ZeroDotHash);
    if (value < 1000000.0f) return FormatNumber(value / 1000.0f, NumberPattern::ZeroDotHash) + "K";
    return FormatNumber(value / 1000000.0f, NumberPattern::ZeroDotHash) + "M";
}

std::string PriceText(float value) {
    return "$" + ShortMoneyText(value);
}

std::string EarningText(float value) {
    return "+$" + ShortMoneyText(value);
}

std::string IncomeText(float perSecond) {
    return "$" + ShortMoneyText(perSecond) + " /s";
}

std::string SuffixPriceText(float value) {
    return ShortMoneyText(value) + "$";
}

}  // namespace fw
