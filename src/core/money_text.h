// Money texts: the short amount with "K" and "M" units, and the fixed forms that price labels,
// earnings pop-ups and income displays put around it, each in a device's number format
// (DeviceNumberFormat of the runtime).
#pragma once

#include <string>

namespace fw {

class NumberFormat;

std::string ShortMoneyText(float value, const NumberFormat& format);   // "0", "1.5K", "2M"
std::string PriceText(float value, const NumberFormat& format);        // "$" + short text
std::string EarningText(float value, const NumberFormat& format);      // "+$" + short text
std::string IncomeText(float perSecond, const NumberFormat& format);   // "$" + text + " /s"
std::string SuffixPriceText(float value, const NumberFormat& format);  // text + "$"

}  // namespace fw
