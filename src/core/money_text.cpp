// Short money texts with "K" and "M" units; amounts keep the "M" however large they grow.
#include "core/money_text.h"

#include "core/number_format.h"
#include "production/production_station_script.h"

namespace fw {

std::string ProductionStationScript::MoneyShortener(float value) {
    if (value == 0.0f) return "0";
    // Rounding comes after the choice of unit, so 999.96 reads 1000 rather than 1K.
    if (value < 1000.0f) return FormatNumber(value, NumberPattern::ZeroDotHash);
    if (value < 1000000.0f) return FormatNumber(value / 1000.0f, NumberPattern::ZeroDotHash) + "K";
    return FormatNumber(value / 1000000.0f, NumberPattern::ZeroDotHash) + "M";
}

std::string PriceText(float value) {
    return "$" + ProductionStationScript::MoneyShortener(value);
}

std::string EarningText(float value) {
    return "+$" + ProductionStationScript::MoneyShortener(value);
}

std::string IncomeText(float perSecond) {
    return "$" + ProductionStationScript::MoneyShortener(perSecond) + " /s";
}

std::string SuffixPriceText(float value) {
    return ProductionStationScript::MoneyShortener(value) + "$";
}

}  // namespace fw
