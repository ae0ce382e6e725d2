// The few C++20 library calls the game makes that the libc++ shipped with Debian's em++ (13)
// lacks: std::bit_cast and the floating-point from_chars/to_chars. Given to every file of the
// web build, so no source file guards its own use. Each piece steps aside once libc++ has it.
#pragma once

#include <version>

#if defined(__cplusplus) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

namespace fw_compat {

// strtod needs a terminated string and accepts what from_chars must not (space, '+', hex).
template <class T>
from_chars_result ParseFloat(const char* first, const char* last, T& value) {
    char buf[128];
    const size_t n = static_cast<size_t>(last - first);
    if (n == 0 || n >= sizeof buf || *first == '+' || *first == ' ' || *first == '\t' ||
        *first == '\n') {
        return {first, errc::invalid_argument};
    }
    memcpy(buf, first, n);
    buf[n] = '\0';
    const char* digits = buf[0] == '-' ? buf + 1 : buf;
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = 0;
        return {first + (digits - buf) + 1, errc()};
    }
    char* end = nullptr;
    const double parsed = strtod(buf, &end);
    if (end == buf) return {first, errc::invalid_argument};
    value = static_cast<T>(parsed);
    return {first + (end - buf), errc()};
}

inline to_chars_result PrintFloat(char* first, char* last, double value, chars_format format,
                                  int precision) {
    const char* pattern = format == chars_format::scientific ? "%.*e"
                          : format == chars_format::fixed    ? "%.*f"
                                                             : "%.*g";
    const int room = static_cast<int>(last - first);
    const int n = snprintf(nullptr, 0, pattern, precision, value);
    if (n < 0 || n > room) return {last, errc::value_too_large};
    char buf[512];
    if (n >= static_cast<int>(sizeof buf)) return {last, errc::value_too_large};
    snprintf(buf, sizeof buf, pattern, precision, value);
    memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, errc()};
}

}  // namespace fw_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return fw_compat::ParseFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return fw_compat::ParseFloat(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
    return fw_compat::PrintFloat(first, last, value, format, precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format,
                                int precision) {
    return fw_compat::PrintFloat(first, last, value, format, precision);
}

}  // namespace std

#endif
