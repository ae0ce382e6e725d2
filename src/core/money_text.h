// Money texts: the short amount with "K" and "M" units, and the fixed forms that price labels,
// earnings pop-ups and income displays put around it, each in a device's number format
// (DeviceNumberFormat of the runtime).
#pragma once

#include <string>
#include <string_view>

#include "core/number_format.h"

namespace fw {

std::string ShortMoneyText(float value, const NumberFormat& format);   // "0", "1.5K", "2M"
std::string PriceText(float value, const NumberFormat& format);        // "$" + short text
std::string EarningText(float value, const NumberFormat& format);      // "+$" + short text
std::string IncomeText(float perSecond, const NumberFormat& format);   // "$" + text + " /s"
std::string SuffixPriceText(float value, const NumberFormat& format);  // text + "$"

// The money counter's text, written into `buf` and returned from it (no allocation, for the
// counter rolls through values every frame): whole coins up to 1,000, then "#.#K" and "#.#M"
// above strict bounds, so exactly 1,000,000 still reads 1000K.
using CounterChars = char[kNumberTextCapacity + 2];
std::string_view CounterText(float coins, const NumberFormat& format, CounterChars& buf);

}  // namespace fw
