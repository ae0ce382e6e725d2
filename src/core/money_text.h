// Money texts: the short amount with "K" and "M" units, and the fixed forms that price labels,
// earnings pop-ups and income displays put around it.
#pragma once

#include <string>

namespace fw {

std::string ShortMoneyText(float value);   // "0", "999.9", "1.5K", "2M"
std::string PriceText(float value);        // "$" + short text
std::string EarningText(float value);      // "+$" + short text
std::string IncomeText(float perSecond);   // "$" + short text + " /s"
std::string SuffixPriceText(float value);  // short text + "$" (new-factory button)

}  // namespace fw
