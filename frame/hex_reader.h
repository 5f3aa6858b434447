// Hexadecimal digits read, in either case: the value of one byte by a
// single look-up, and numbers of hex digits alone.  Option values, which
// the "%5lX" conversion reads, are the option table's hex reader.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace frame {

// What hex_value gives for a byte that is no hex digit.
inline constexpr uint8_t not_hex = 0xFF;

namespace detail {

constexpr std::array<uint8_t, 256> make_hex_values()
{
    std::array<uint8_t, 256> values{};
    for (size_t c = 0; c < values.size(); ++c) {
        if (c >= '0' && c <= '9')
            values[c] = static_cast<uint8_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            values[c] = static_cast<uint8_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            values[c] = static_cast<uint8_t>(c - 'a' + 10);
        else
            values[c] = not_hex;
    }
    return values;
}

inline constexpr std::array<uint8_t, 256> hex_values = make_hex_values();

}  // namespace detail

// The value of `c` as a hex digit, not_hex for any other byte.
constexpr uint8_t hex_value(char c) { return detail::hex_values[static_cast<unsigned char>(c)]; }

constexpr bool is_hex_digit(char c) { return hex_value(c) != not_hex; }

// The value of one to sixteen hex digits with nothing else; false for
// anything else, `value` then unchanged.
constexpr bool parse_hex(std::string_view digits, uint64_t& value)
{
    if (digits.empty() || digits.size() > 16)
        return false;
    uint64_t v = 0;
    for (char c : digits) {
        const uint8_t digit = hex_value(c);
        if (digit == not_hex)
            return false;
        v = v << 4 | digit;
    }
    value = v;
    return true;
}

}  // namespace frame
