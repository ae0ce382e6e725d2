// Decimal formatting of floats with one-decimal patterns, half rounded away from zero.
#include "core/number_format.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/runtime.h"

namespace fw {
namespace {

// The run's slot for the device's format, read from the locale when first asked.
struct DeviceFormatSlot {
    NumberFormat format = NumberFormat::FromCLocale();
};

// Small writer that never overruns its buffer.
struct Writer {
    char* out;
    size_t capacity;
    size_t length = 0;

    void Put(char c) {
        if (length + 1 < capacity) out[length++] = c;
    }
    void Put(std::string_view s) {
        for (char c : s) Put(c);
    }
    size_t Finish() {
        if (capacity > 0) out[length < capacity ? length : capacity - 1] = '\0';
        return length;
    }
};

// Fills `digits` with the value in tenths (|value| * 10, rounded) as decimal digits, most
// significant first, and returns their count. The float is first taken to 7 significant digits,
// the precision of its own decimal form, and then to tenths; each step rounds a half away from
// zero. This keeps 1.25f (exact) at 1.3, 0.95f (0.949999988) at 1.0 and 102566.25f at 102566.3.
int Tenths(double magnitude, char* digits) {
    if (magnitude == 0.0) {
        digits[0] = '0';
        return 1;
    }
    // The first step needs the exact decimal expansion, not a correctly rounded one: a shorter
    // expansion rounds a half to even, and one more digit can turn ...49 into a false half. A
    // float lying exactly halfway at the 7th digit is at least 1e-3 and its expansion has under
    // 40 significant digits, so 40 digits show every such half exactly.
    constexpr int kExactDigits = 40;
    char buf[kExactDigits + 16];
    const auto end = std::to_chars(buf, buf + sizeof buf - 1, magnitude,
                                   std::chars_format::scientific, kExactDigits)
                         .ptr;
    *end = '\0';
    // buf: d.ddd...de+XX; digit k (0-based, significant) is at buf[k == 0 ? 0 : k + 1].
    char mantissa[7];
    mantissa[0] = buf[0];
    for (int k = 1; k < 7; ++k) mantissa[k] = buf[k + 1];
    int exponent = std::atoi(buf + kExactDigits + 3);
    if (buf[8] >= '5') {
        int k = 6;
        while (k >= 0 && mantissa[k] == '9') mantissa[k--] = '0';
        if (k >= 0) {
            ++mantissa[k];
        } else {
            mantissa[0] = '1';
            ++exponent;
        }
    }

    // Digits kept, from the 10^exponent place down to the tenths place.
    const int keep = exponent + 2;
    if (keep < 0) {
        digits[0] = '0';
        return 1;
    }
    if (keep == 0) {
        digits[0] = mantissa[0] >= '5' ? '1' : '0';
        return 1;
    }
    if (keep >= 7) {
        std::memcpy(digits, mantissa, 7);
        for (int k = 7; k < keep; ++k) digits[k] = '0';
        return keep;
    }
    std::memcpy(digits, mantissa, static_cast<size_t>(keep));
    if (mantissa[keep] >= '5') {
        int k = keep - 1;
        while (k >= 0 && digits[k] == '9') digits[k--] = '0';
        if (k >= 0) {
            ++digits[k];
        } else {
            std::memmove(digits + 1, digits, static_cast<size_t>(keep));
            digits[0] = '1';
            return keep + 1;
        }
    }
    return keep;
}

}  // namespace

NumberFormat::NumberFormat(std::string_view decimalSeparator) {
    if (decimalSeparator.empty()) decimalSeparator = ".";
    length_ = std::min(decimalSeparator.size(), kCapacity - 1);
    std::memcpy(bytes_, decimalSeparator.data(), length_);
}

NumberFormat NumberFormat::FromCLocale() {
    const std::lconv* conv = std::localeconv();
    return NumberFormat(conv != nullptr && conv->decimal_point != nullptr ? conv->decimal_point
                                                                          : ".");
}

const NumberFormat& DeviceNumberFormat(Runtime& runtime) {
    return runtime.RunState<DeviceFormatSlot>().format;
}

void SetDeviceNumberFormat(Runtime& runtime, const NumberFormat& format) {
    runtime.RunState<DeviceFormatSlot>().format = format;
}

size_t FormatNumber(float value, NumberPattern pattern, const NumberFormat& format, char* out,
                    size_t capacity) {
    Writer w{out, capacity};
    if (std::isnan(value)) {
        w.Put("NaN");
        return w.Finish();
    }
    if (std::isinf(value)) {
        w.Put(value < 0 ? "-Infinity" : "Infinity");
        return w.Finish();
    }

    // A float has at most 39 integer digits; one more for the tenths and one for a carry.
    char digits[48];
    int count = Tenths(std::fabs(static_cast<double>(value)), digits);

    const char fraction = digits[count - 1];
    const char* integer = digits;
    int integerCount = count - 1;
    while (integerCount > 0 && integer[0] == '0') {
        ++integer;
        --integerCount;
    }
    // A value that rounds to zero carries no sign ("-0.04" shows as "0").
    const bool isZero = integerCount == 0 && fraction == '0';
    if (value < 0 && !isZero) w.Put('-');

    if (integerCount > 0) {
        w.Put(std::string_view(integer, static_cast<size_t>(integerCount)));
    } else if (pattern != NumberPattern::HashDotHash) {
        w.Put('0');
    }
    if (pattern == NumberPattern::ZeroDotZero || fraction != '0') {
        w.Put(format.decimalSeparator());
        w.Put(fraction);
    }
    return w.Finish();
}

std::string FormatNumber(float value, NumberPattern pattern, const NumberFormat& format) {
    char buf[kNumberTextCapacity];
    const size_t n = FormatNumber(value, pattern, format, buf, sizeof buf);
    return std::string(buf, n);
}

}  // namespace fw
