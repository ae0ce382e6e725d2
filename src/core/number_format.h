// Number texts in the device's number format: the patterns "0.#", "#.#" and "0.0".
// Rounding works on the float's 7-digit decimal form, so 1.25f gives 1.3 and 12.34f gives 12.3.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fw {

enum class NumberPattern {
    ZeroDotHash,  // "0.#": at most one decimal, dropped when 0; at least one integer digit
    HashDotHash,  // "#.#": as "0.#", but a zero integer part is left out (".4")
    ZeroDotZero,  // "0.0": exactly one decimal
};

// The process-wide decimal separator; taken from the C library locale on first use.
std::string_view DecimalSeparator();
// For front ends that know the device's format, and for tests. At most 7 bytes are kept.
void SetDecimalSeparator(std::string_view separator);
// Reads the separator from the C library locale again.
void ResetDecimalSeparatorFromLocale();

// Capacity that always fits FormatNumber's output.
inline constexpr size_t kNumberTextCapacity = 64;

// Writes the text into `out` without allocating; returns its length (truncated to capacity - 1).
size_t FormatNumber(float value, NumberPattern pattern, char* out, size_t capacity);
std::string FormatNumber(float value, NumberPattern pattern);

}  // namespace fw
