// Upper-case hexadecimal writers, without the C library's formatted I/O,
// which would dominate the time of a long report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace frame {

// The most digits put_hex writes: all of a 64-bit value.
inline constexpr int max_hex_digits = 16;

// Writes `value` in upper-case hexadecimal at `out`, with leading zeros up
// to `min_digits` ("%0*X", at most max_hex_digits in all); the count written.
inline size_t put_hex(char* out, uint64_t value, int min_digits)
{
    int n = 1;
    while (n < max_hex_digits && value >> (4 * n) != 0)
        ++n;
    if (n < min_digits)
        n = min_digits < max_hex_digits ? min_digits : max_hex_digits;
    for (int i = n - 1; i >= 0; --i, value >>= 4)
        out[i] = "0123456789ABCDEF"[value & 0xF];
    return static_cast<size_t>(n);
}

// Appends `value` as put_hex writes it.
inline void append_hex(std::string& text, uint64_t value, int min_digits)
{
    char digits[max_hex_digits];
    text.append(digits, put_hex(digits, value, min_digits));
}

}  // namespace frame
