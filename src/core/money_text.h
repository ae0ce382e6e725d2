// Money texts: the short amount of ProductionStationScript::MoneyShortener and the fixed forms
// that price labels, earnings pop-ups and income displays put around it.
#pragma once

#include <string>

namespace fw {

std::string PriceText(float value);        // "$" + short text
std::string EarningText(float value);      // "+$" + short text
std::string IncomeText(float perSecond);   // "$" + short text + " /s"
std::string SuffixPriceText(float value);  // short text + "$" (new-factory button)

}  // namespace fw
