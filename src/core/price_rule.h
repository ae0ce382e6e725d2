// Price of the repeatable production purchases: lanes, line speed, station speed, sub-machines.
#pragma once

#include <cstdint>

namespace fw {

// priceMultiply x (base + n^2 x step) rounded to the nearest integer, ties to even. The bracket
// is 32-bit integer arithmetic (wrapping on overflow, never undefined), the product single
// precision; results beyond the int range saturate.
int32_t PriceOf(float priceMultiply, int32_t base, int32_t step, int32_t n);

}  // namespace fw
