// Price of the repeatable production purchases (lanes, line speed, station speed, sub-machines)
// and of the one-time purchases (line fields, departments, factories).
#pragma once

#include <cstdint>

namespace fw {

// priceMultiply x (base + n^2 x step) rounded to the nearest integer, ties to even. The bracket
// is 32-bit integer arithmetic (wrapping on overflow, never undefined), the product single
// precision; results beyond the int range saturate.
int32_t PriceOf(float priceMultiply, int32_t base, int32_t step, int32_t n);

// priceMultiply x base in single precision, truncated toward zero; results beyond the int range
// saturate (a factory at its default base of one thousand million with a multiplier above 2.14
// would otherwise overflow), NaN gives 0.
int32_t OneTimePriceOf(float priceMultiply, float base);

}  // namespace fw
