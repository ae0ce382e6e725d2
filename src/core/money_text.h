// Money texts: the short amount of ProductionStationScript::MoneyShortener and the fixed forms
// that price labels, earnings pop-ups and income displays put around it.
#pragma once

#include <string>

namespace fw {

class NumberFormat;

// Each in the device's number format (DeviceNumberFormat of the runtime).
std::string PriceText(float value, const NumberFormat& format);        // "$" + short text
std::string EarningText(float value, const NumberFormat& format);      // "+$" + short text
std::string IncomeText(float perSecond, const NumberFormat& format);   // "$" + text + " /s"
std::string SuffixPriceText(float value, const NumberFormat& format);  // text + "$"

}  // namespace fw
