// Number texts in the device's number format: the patterns "0.#", "#.#" and "0.0".
// Rounding works on the float's 7-digit decimal form, so 1.25f gives 1.3 and 12.34f gives 12.3.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fw {

class Runtime;

enum class NumberPattern {
    ZeroDotHash,  // "0.#": at most one decimal, dropped when 0; at least one integer digit
    HashDotHash,  // "#.#": as "0.#", but a zero integer part is left out (".4")
    ZeroDotZero,  // "0.0": exactly one decimal
};

// A device's number format, as far as number texts use it: its decimal separator.
class NumberFormat {
public:
    NumberFormat() = default;  // "."
    // At most 7 bytes of the separator are kept; an empty one reads ".".
    explicit NumberFormat(std::string_view decimalSeparator);
    // The format of the C library's current locale.
    static NumberFormat FromCLocale();

    std::string_view decimalSeparator() const { return {bytes_, length_}; }

private:
    static constexpr size_t kCapacity = 8;
    char bytes_[kCapacity] = {'.'};
    size_t length_ = 1;
};

// The number format of the device a runtime runs on: taken from the C library locale when first
// asked; front ends that know the device's format, and tests, set it.
const NumberFormat& DeviceNumberFormat(Runtime& runtime);
void SetDeviceNumberFormat(Runtime& runtime, const NumberFormat& format);

// Capacity that always fits FormatNumber's output.
inline constexpr size_t kNumberTextCapacity = 64;

// Writes the text into `out` without allocating; returns its length (truncated to capacity - 1).
size_t FormatNumber(float value, NumberPattern pattern, const NumberFormat& format, char* out,
                    size_t capacity);
std::string FormatNumber(float value, NumberPattern pattern, const NumberFormat& format);

}  // namespace fw
