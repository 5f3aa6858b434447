// Hexadecimal numbers as the listing writes them: addresses and labels with
// at least five digits, operands in the assembler's form (0BEFCh).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx4list {

// Appends `value` in upper-case hex, with leading zeros up to `min_digits`.
void append_hex(std::string& text, uint64_t value, int min_digits);

// Appends the hex digits `digits` (any case, no prefix) as an assembler
// number: upper case, at least two digits, a leading 0 before a letter, and
// a trailing 'h' (9 -> 09h, befc -> 0BEFCh, 4c00 -> 4C00h).
void append_asm_hex(std::string& text, std::string_view digits);

inline bool is_hex_digit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The value of up to sixteen hex digits; false for anything else.
inline bool parse_hex(std::string_view digits, uint64_t& value)
{
    if (digits.empty() || digits.size() > 16)
        return false;
    uint64_t v = 0;
    for (char c : digits) {
        unsigned d;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else
            return false;
        v = v << 4 | d;
    }
    value = v;
    return true;
}

}  // namespace vx4list
