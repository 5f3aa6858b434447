// Character tests for decimal and hexadecimal digits, and a hex digit's value.
#pragma once

namespace frame {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr bool is_hex_digit(char c)
{
    return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The value of a character for which is_hex_digit holds.
constexpr unsigned hex_digit_value(char c)
{
    return is_digit(c) ? static_cast<unsigned>(c - '0') : static_cast<unsigned>((c | 0x20) - 'a' + 10);
}

}  // namespace frame
