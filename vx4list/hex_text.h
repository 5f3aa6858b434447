// Hexadecimal numbers as the listing reads and writes them: addresses and
// labels with at least five digits, operands in the assembler's form (0BEFCh).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/hex_text.h"

namespace vx4list {

using frame::is_hex_digit;

// Appends the hex digits `digits` (any case, no prefix) as an assembler
// number: upper case, at least two digits, a leading 0 before a letter, and
// a trailing 'h' (9 -> 09h, befc -> 0BEFCh, 4c00 -> 4C00h).
void append_asm_hex(std::string& text, std::string_view digits);

// The value of up to sixteen hex digits; false for anything else.
inline bool parse_hex(std::string_view digits, uint64_t& value)
{
    if (digits.empty() || digits.size() > 16)
        return false;
    uint64_t v = 0;
    for (char c : digits) {
        if (!is_hex_digit(c))
            return false;
        v = v << 4 | frame::hex_digit_value(c);
    }
    value = v;
    return true;
}

}  // namespace vx4list
